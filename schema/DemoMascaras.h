#pragma once
// The demo company's lookup masks, and the creator of new embedded databases that
// hands them over once the demo company is in.
#include <QByteArray>
#include <functional>

namespace DemoEmpresa {

// The records of the mask file consultas.tvr: the chart of accounts listed by code
// and description.
QByteArray MascarasConsultas();

}  // namespace DemoEmpresa

namespace EsquemaEmbebido {

// As Registrar(), and `demoCreada` runs after a new file got the demo company.
void Registrar(std::function<void()> demoCreada);

}  // namespace EsquemaEmbebido
