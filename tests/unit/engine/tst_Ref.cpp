#include "engine/OcrEngine.h"
#include "engine/Ref.h"

#include <QTest>

namespace {

/// An engine object that counts its references and notes every Release, so a double or a
/// missing one shows.
class CCounted : public Ocr::IObject
{
public:
    unsigned long AddRef() override { return static_cast<unsigned long>(++m_nRefs); }
    unsigned long Release() override
    {
        ++m_nReleases;
        return static_cast<unsigned long>(--m_nRefs);
    }
    ~CCounted() override = default;

    int m_nRefs = 1;
    int m_nReleases = 0;
};

} // namespace

class TestRef : public QObject
{
    Q_OBJECT
private slots:
    void releasesOnceWhenItGoes();
    void outGivesBackWhatWasHeldFirst();
    void moveHandsTheReferenceOn();
};

void TestRef::releasesOnceWhenItGoes()
{
    CCounted object;
    {
        Ocr::Ref<CCounted> held(&object);
        QCOMPARE(held.Get(), &object);
        QCOMPARE(object.m_nRefs, 1);
    }
    QCOMPARE(object.m_nReleases, 1);
    QCOMPARE(object.m_nRefs, 0);

    // An out parameter the callee leaves empty leaves nothing to release.
    Ocr::Ref<CCounted> empty;
    *empty.Out() = nullptr;
    QVERIFY(!empty);
}

void TestRef::outGivesBackWhatWasHeldFirst()
{
    CCounted first, second;
    Ocr::Ref<CCounted> held(&first);

    *held.Out() = &second;

    QCOMPARE(first.m_nReleases, 1);
    QCOMPARE(held.Get(), &second);
    held.Reset();
    QCOMPARE(second.m_nReleases, 1);
    held.Reset();
    QCOMPARE(second.m_nReleases, 1);
}

void TestRef::moveHandsTheReferenceOn()
{
    CCounted first, second;
    {
        Ocr::Ref<CCounted> a(&first);
        Ocr::Ref<CCounted> b(std::move(a));
        QVERIFY(!a);
        Ocr::Ref<CCounted> c(&second);
        c = std::move(b); // c gives second back and takes first
        QCOMPARE(second.m_nReleases, 1);
        QCOMPARE(first.m_nReleases, 0);
        QVERIFY(!b);
    }
    QCOMPARE(first.m_nReleases, 1);
    QCOMPARE(second.m_nReleases, 1);
}

QTEST_APPLESS_MAIN(TestRef)
#include "tst_Ref.moc"
