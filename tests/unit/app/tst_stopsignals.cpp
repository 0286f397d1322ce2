#include "app/StopSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

namespace {

volatile std::sig_atomic_t g_earlierHandlerRan = 0;

void EarlierHandler(int signal)
{
    g_earlierHandlerRan = signal;
}

} // namespace

class TestStopSignals : public QObject
{
    Q_OBJECT
private slots:
    void eachSignalAsksToStopOnce_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM (kill, logout)") << int(SIGTERM);
        QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
        QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
    }
    void eachSignalAsksToStopOnce()
    {
        QFETCH(int, signal);
        // A watcher of its own for each row: the one before must have left everything as
        // it found it.
        CStopSignals watcher;
        QVERIFY(watcher.IsWatching());
        QSignalSpy stops(&watcher, &CStopSignals::StopRequested);

        QCOMPARE(std::raise(signal), 0);
        // The handler itself only leaves word; the stop comes from the event loop.
        QCOMPARE(stops.count(), 0);
        QTRY_COMPARE(stops.count(), 1);
        // What arrived has been taken: the loop is not woken over and over for it.
        QTest::qWait(100);
        QCOMPARE(stops.count(), 1);

        QCOMPARE(std::raise(signal), 0);
        QTRY_COMPARE(stops.count(), 2);
    }

    void theEarlierHandlingComesBack()
    {
        struct sigaction earlier = {};
        earlier.sa_handler = EarlierHandler;
        sigemptyset(&earlier.sa_mask);
        struct sigaction before[3] = {};
        for (std::size_t i = 0; i < CStopSignals::kSignals.size(); ++i)
            QCOMPARE(::sigaction(CStopSignals::kSignals[i], &earlier, &before[i]), 0);

        {
            CStopSignals watcher;
            QSignalSpy stops(&watcher, &CStopSignals::StopRequested);
            QCOMPARE(std::raise(SIGTERM), 0);
            QTRY_COMPARE(stops.count(), 1);
            QCOMPARE(int(g_earlierHandlerRan), 0);
        }
        for (int signal : CStopSignals::kSignals) {
            g_earlierHandlerRan = 0;
            QCOMPARE(std::raise(signal), 0);
            QCOMPARE(int(g_earlierHandlerRan), signal);
        }

        for (std::size_t i = 0; i < CStopSignals::kSignals.size(); ++i)
            ::sigaction(CStopSignals::kSignals[i], &before[i], nullptr);
    }
};

QTEST_GUILESS_MAIN(TestStopSignals)
#include "tst_stopsignals.moc"
