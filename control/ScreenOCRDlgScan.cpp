// The recognition run that ends every source.
#include "control/ScreenOCRDlg.h"

void CScreenOCRDlg::ScanBitmap(const QImage&)
{
}
