#pragma once
// The account-import mask screen's page 2, "Definición de la estructura del Archivo":
// the file's fields in order, each with its length (a delimited file has none), in a
// paged grid of six rows over the structure buffer.
#include "interfaces/BufferCajas.h"
#include "interfaces/PaginaImportacion.h"

class PaginaImportacionEstructura : public PaginaImportacion {
  Q_OBJECT

 public:
  PaginaImportacionEstructura(FrmTA_Importacion& pantalla, Controles::ControlArray cajas);

  Controles::ControlArray brwtxt;
  QPushButton *CmdAvPag = nullptr, *CmdRetPag = nullptr;
  QLabel *lblPagina = nullptr, *lblLongitud = nullptr;
  // The file's fields: NOMBRE and LONGITUD of each row.
  BufferCajas Estructura;

  // The length column shown for a fixed-width file, hidden for a delimited one (each
  // row's name box then takes its width).
  void MostrarLongitud(bool mostrar);

  void Armar() override;
  void AlMostrar() override;
  QString Validar(QLineEdit* caja, int indice) override;

 private:
  bool longitudOculta_ = false;
};
