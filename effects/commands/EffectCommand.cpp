/*
 * Runs the colour chooser, preset from the "color"/key profile entry, and on OK writes the choice
 * back under that key.
 */
#include "effects/commands/EffectCommand.h"

#include "platform/ui/Choosers.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Profile.h"

namespace effects {

int ColourChooserDialog::DoModal() {
  ui::ModalRequest request;
  request.kind = ui::ModalKind::Colour;
  request.colour = ui::GetProfileColour("color", m_strKey, 0xFFFFFF);
  // On cancel, neither m_crColor nor the stored colour changes.
  if (ui::ChooseColor(request) != ui::IDOK) return ui::IDCANCEL;
  m_crColor = request.colour;
  ui::WriteProfileInt("color", m_strKey, static_cast<int>(m_crColor));
  return ui::IDOK;
}

}  // namespace effects
