#pragma once

#include "platform/GlobalShortcut.h"

#include <QList>
#include <QTimer>

/// A desktop's global key that answers every binding as told, at once or (as a portal
/// waiting for the user) at the event loop's next turn, and records what it was asked.
class CFakeShortcut final : public Platform::CGlobalShortcut
{
public:
    explicit CFakeShortcut(EBind answer = EBind::Bound, bool offered = true, bool later = false)
        : m_eAnswer(answer), m_bOffered(offered), m_bLater(later)
    {
    }

    void Bind(const QKeySequence& keys) override
    {
        m_asked.append(keys);
        const EBind answer = m_eAnswer;
        const auto finish = [this, keys, answer] {
            if (answer == EBind::Bound)
                m_keys = keys;
            emit BindDone(answer);
        };
        if (m_bLater)
            QTimer::singleShot(0, this, finish);
        else
            finish();
    }
    bool Offered() const override { return m_bOffered; }

    void SetAnswer(EBind answer) { m_eAnswer = answer; }
    void Press() { emit Activated(); }
    const QList<QKeySequence>& Asked() const { return m_asked; }

private:
    EBind m_eAnswer;
    bool m_bOffered;
    bool m_bLater;
    QList<QKeySequence> m_asked;
};
