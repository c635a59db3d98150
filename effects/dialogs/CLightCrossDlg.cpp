/*
 * Builds the cross dialog with two angle sliders, starting at 45 and -45 degrees, and draws lines
 * rather than the disc.
 */
#include "effects/dialogs/CLightCrossDlg.h"

#include "res/effects/LightDiffusionTemplates.h"

CLightCrossDlg::CLightCrossDlg(QWidget* parent)
    : CLightDiffusionDlg(res::effects::kLightCrossTemplate, &m_nRadius, {{&m_nAngle1, 45}, {&m_nAngle2, -45}},
                         &m_nThreshold, false, parent) {}
