#pragma once
// What the start-up module's files share: the surroundings the program set and the
// small text helpers.
#include "app/KTStuffContable.h"

#include <QString>
#include <functional>

namespace KTStuffContable::interno {

extern QString gLineaComandos;
extern bool gLineaFijada;
extern QString gCarpetaPrograma;
extern QString gNombrePrograma;
extern std::function<void(int)> gManejadorFin;
extern bool gProgramaTerminado;
extern int gCodigoFin;
extern BuscadorConsultas gBuscador;
extern PreparadorConsultas gPreparador;

QString ConBarraFinal(QString carpeta);
bool EsLetraODigito(QChar c);
// Runs a step whose failure the caller goes on without; the failure leaves a line
// in the log of ignored errors, under `donde`.
void Callado(const char* donde, const std::function<void()>& paso);

}  // namespace KTStuffContable::interno
