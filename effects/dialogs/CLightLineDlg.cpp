/*
 * Builds the line dialog with one angle slider, starting at 0 degrees.
 */
#include "effects/dialogs/CLightLineDlg.h"

#include "res/effects/LightDiffusionTemplates.h"

CLightLineDlg::CLightLineDlg(QWidget* parent)
    : CLightDiffusionDlg(res::effects::kLightLineTemplate, &m_nRadius, {{&m_nAngle, 0}}, &m_nThreshold, false,
                         parent) {}
