#pragma once

// Qt's own texts (the print preview and print dialogs, the file chooser, the context menus of text
// boxes) in Brazilian Portuguese, from the translations the system's Qt ships.

// Installs them in the running application; answers false when the system has none, and the
// texts stay in English.
bool InstalaTraducoesQt();
