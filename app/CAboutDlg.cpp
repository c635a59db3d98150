/*
 * Builds the About box from its dialog template, res::kAboutTemplate.
 */
#include "app/CAboutDlg.h"

#include "res/ShellResources.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(res::kAboutTemplate, parent) {}
