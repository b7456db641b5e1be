#pragma once

// The record digest of products written outside the program (the demo data of a new database).
#include "platform/fb/FbConexao.h"

// Stores in every product row of the database the MD5REGISTRO the program computes for it
// through the product view, so that the suite's checks of stored rows find them untouched.
// Throws the database's error, writing none.
void GravaDigestoProdutos(const fb::ParametrosConexao& parametros);
