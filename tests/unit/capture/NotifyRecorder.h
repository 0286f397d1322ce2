#pragma once

#include "capture/CaptureEvents.h"
#include "capture/RegionCodec.h"

#include <QCoreApplication>
#include <QObject>
#include <QRect>
#include <QVector>

#include <cstdint>
#include <utility>

/// Stands in for the main dialog: keeps every capture event posted to it.
struct CNotifyRecorder : QObject
{
    struct CReport
    {
        bool bRegion = false;
        std::uint32_t wParam = 0;
        std::uint32_t lParam = 0;
    };

    bool event(QEvent* event) override
    {
        if (event->type() == Capture::CaptureDoneType()) {
            reports.append(CReport{});
            return true;
        }
        if (event->type() == Capture::CaptureRegionType()) {
            const auto* region = static_cast<Capture::CCaptureRegionEvent*>(event);
            reports.append(CReport{true, region->WParam(), region->LParam()});
            return true;
        }
        return QObject::event(event);
    }

    /// Delivers what was posted and hands it over.
    QVector<CReport> Take()
    {
        QCoreApplication::sendPostedEvents(this);
        return std::exchange(reports, {});
    }

    QVector<CReport> reports;
};
