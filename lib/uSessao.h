#pragma once

// The values of the user's session, fixed by the login and read by the data modules.

// The company the session works for (EMPRESA.ID).
extern int gIDEmpresa;
// The logged-in user's profile and type.
extern int gIDPerfil;
extern int gTipoUsuario;
