// Stand-ins for the run of the Likento page until the run itself is built: Start Now does nothing.

#include "plastiq/pages/MorvaneTabPhoto.h"

#include "plastiq/shell/MvModalProgressBar.h"

void MorvaneTabPhotoC::startFit(HWND)
{}

void MorvaneTabPhotoC::onFitFinished(HWND)
{}

void MorvaneTabPhotoC::endThread()
{
    fitParams_.worker.endThread();
}
