/*
 * Builds the cloud dialog on the light-diffusion base, with no angles and with the disc.
 */
#include "effects/dialogs/CLightCloudDlg.h"

#include "res/effects/LightDiffusionTemplates.h"

CLightCloudDlg::CLightCloudDlg(QWidget* parent)
    : CLightDiffusionDlg(res::effects::kLightCloudTemplate, &m_nRadius, {}, &m_nThreshold, true, parent) {}
