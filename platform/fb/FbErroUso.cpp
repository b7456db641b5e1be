/*
 * Builds ErroUso, keeping the QString message beside the logic_error's text.
 */
#include "platform/fb/FbErroUso.h"

namespace fb {

ErroUso::ErroUso(const QString& mensagem)
    : std::logic_error(mensagem.toStdString())
    , mMensagem(mensagem) {}

} // namespace fb
