/*
 * A function-local static, made on first call, holds the process's count.
 */
#include "platform/fb/FbObjeto.h"

namespace fb::api {

std::atomic<qint64>& objetosPresos() {
    static std::atomic<qint64> presos{0};
    return presos;
}

} // namespace fb::api
