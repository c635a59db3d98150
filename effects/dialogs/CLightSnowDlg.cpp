/*
 * Builds the snow dialog with three angle sliders, starting at -30, 30 and 90 degrees.
 */
#include "effects/dialogs/CLightSnowDlg.h"

#include "res/effects/LightDiffusionTemplates.h"

CLightSnowDlg::CLightSnowDlg(QWidget* parent)
    : CLightDiffusionDlg(res::effects::kLightSnowTemplate, &m_nRadius,
                         {{&m_nAngle1, -30}, {&m_nAngle2, 30}, {&m_nAngle3, 90}}, &m_nThreshold, false, parent) {}
