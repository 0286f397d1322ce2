#include "engine/TesseractApi.h"

#include "engine/Cores.h"
#include "engine/PixelBudgets.h"

#include <tesseract/baseapi.h>

#include <algorithm>

namespace Ocr {

namespace {

// Instances that read at once, one per core: a few lines of a selection keep five busy, a
// screen of dense text all eight (a light 1920 x 1080 page: 1.05 s on six, 0.86 s on
// eight); each costs ten megabytes or more while it is loaded.
constexpr int kMaxInstances = 8;

} // namespace

CTesseractApi::CTesseractApi(QString languages, QString dataPath, Variables variables)
    : m_strLanguages(std::move(languages)), m_strDataPath(std::move(dataPath)),
      m_variables(std::move(variables)), m_nInstances(std::min(UsableCores(), kMaxInstances)),
      m_nStripPixels(kStripPixels)
{
}

CTesseractApi::~CTesseractApi()
{
    // The other instances' loads finish before their futures go.
    QList<std::shared_future<Spare>> spares;
    {
        std::lock_guard lock(m_mutexSpare);
        spares = std::move(m_spares);
    }
    for (const std::shared_future<Spare>& spare : spares)
        spare.wait();
    if (m_pApi)
        m_pApi->End();
}

std::unique_ptr<tesseract::TessBaseAPI> CTesseractApi::NewInstance(const QString& languages,
                                                                   const QString& dataPath,
                                                                   const Variables& variables)
{
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    const QByteArray path = dataPath.toLocal8Bit();
    const QByteArray langs = languages.toUtf8();
    if (api->Init(path.isEmpty() ? nullptr : path.constData(), langs.constData(),
                  tesseract::OEM_LSTM_ONLY) != 0)
        return nullptr;
    // Screenshots hold UI pieces scattered over the picture; a single-block mode drops lines.
    api->SetPageSegMode(tesseract::PSM_AUTO);
    // The image arrives dark-on-light already, so Tesseract's retry of doubtful lines
    // inverted can only cost time.
    api->SetVariable("tessedit_do_invert", "0");
    for (auto it = variables.cbegin(); it != variables.cend(); ++it) {
        if (!api->SetVariable(it.key().constData(), it.value().constData()))
            return nullptr;
    }
    return api;
}

std::unique_ptr<CTesseractApi>
CTesseractApi::Load(const QString& languages, const QString& dataPath, const Variables& variables)
{
    if (languages.isEmpty())
        return nullptr;
    std::unique_ptr<CTesseractApi> api(new CTesseractApi(languages, dataPath, variables));
    api->m_pApi = NewInstance(languages, dataPath, variables);
    if (!api->m_pApi)
        return nullptr;
    return api;
}

void CTesseractApi::LoadSpares()
{
    std::lock_guard lock(m_mutexSpare);
    while (m_spares.size() < m_nInstances - 1) {
        m_spares.append(std::async(std::launch::async,
                                   [languages = m_strLanguages, path = m_strDataPath,
                                    variables = m_variables]() -> Spare {
                                       return NewInstance(languages, path, variables);
                                   })
                            .share());
    }
}

void CTesseractApi::DropSpares()
{
    // A reading under way may be using them; the next idle moment will do.
    std::unique_lock reading(m_mutex, std::try_to_lock);
    if (!reading.owns_lock())
        return;
    QList<std::shared_future<Spare>> spares;
    {
        std::lock_guard lock(m_mutexSpare);
        spares = std::move(m_spares);
        m_spares.clear();
    }
    for (const std::shared_future<Spare>& spare : spares)
        spare.wait();
}

void CTesseractApi::SetInstances(int instances)
{
    std::lock_guard lock(m_mutexSpare);
    m_nInstances = std::clamp(instances, 1, kMaxInstances);
}

QList<std::shared_future<CTesseractApi::Spare>> CTesseractApi::Spares()
{
    std::lock_guard lock(m_mutexSpare);
    return m_spares.mid(0, std::max(0, m_nInstances - 1));
}

} // namespace Ocr
