#pragma once
// What the account-import mask screen's files share: its title, the separators'
// codes, and the steps of a handler that may fail without stopping it.
#include "platform/util/ErroresIgnorados.h"
#include "platform/util/Runtime.h"

#include <QString>
#include <functional>

namespace ImportacionCuentas {

inline constexpr int kUltimaCabecera = 6;
inline const QString kTitulo = QStringLiteral("Interfaz de Cuentas");
inline constexpr int kCodigosSeparador[3] = {9, 59, 44};

// Why a failed step of a handler may be skipped while the handler goes on.
// The screen's look (a button's state, the focus, a box emptied by a reset): the save
// reads the boxes and options themselves, so nothing typed is lost or stored wrong.
inline constexpr const char* kSoloPantalla =
    "FrmTA_Importacion: a button's state, the focus or a box emptied by a reset; the save reads the controls "
    "themselves, so nothing is lost or stored wrong";
// Paging only draws rows of the buffers; the rows themselves are not touched.
inline constexpr const char* kPaginado =
    "FrmTA_Importacion: a page of a grid not drawn; its buffer keeps every row and the save writes them all";

// A step of a handler that has no trap of its own: a failure is skipped and logged
// with the reason it may be.
inline void Intentar(const char* porque, const std::function<void()>& paso) {
  try {
    paso();
  } catch (...) {
    ErrorIgnorado(porque);
  }
}

// The header boxes that name a field of the file.
inline bool EsCampoArchivo(const QString& dataField) {
  for (const char* c : {"CAMPO_CODIGO", "CAMPO_DESCRIPCION", "CAMPO_CUIT", "CAMPO_CONDIVA"})
    if (vbrt::TextoIgual(dataField, QString::fromLatin1(c))) return true;
  return false;
}

}  // namespace ImportacionCuentas

