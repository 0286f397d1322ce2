// The sources of a scan: the region overlay, the foreground window and the clipboard.
#include "control/ScreenOCRDlg.h"

void CScreenOCRDlg::StartSelection()
{
    ShowAndFocus();
}

void CScreenOCRDlg::OnCaptureDone()
{
    ShowAndFocus();
}

void CScreenOCRDlg::OnCaptureRegion(std::uint32_t, std::uint32_t)
{
    ShowAndFocus();
}

void CScreenOCRDlg::OnForegroundWindow()
{
    ShowAndFocus();
}

void CScreenOCRDlg::OnClipboardSource()
{
}
