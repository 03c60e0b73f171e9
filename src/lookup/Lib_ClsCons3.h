#pragma once
// The suite's generic lookup service: a screen hands it a table name, a table with a
// ready statement, or a SELECT text, and the name of the column it wants back; the
// service builds the statement (from the mask file consultas.tvr, from the table's
// own columns, or as given), shows the grid or the tree lookup dialog modally, and
// leaves the chosen value in ValorDevuelto.
//
//   gConsulta().CampoDevuelto = "CODIGO";
//   gConsulta().ConsultaSearch("MA_CUENTAS");
//   QString codigo = Utilidades::NoNuloTexto(gConsulta().ValorDevuelto).trimmed();
//
// The program-wide instance gConsulta() is created on first use (its creation reads
// the configuration, so the connection must be open by then).
#include "platform/util/Variant.h"

#include <QString>
#include <QStringList>
#include <optional>

class Lib_FrmCons3;

// One record of consultas.tvr, cleaned as the service reads it.
struct RegMascaraConsulta {
  QString Tabla;
  QString Campos;     // vertical bars turned into commas, trimmed, outer commas dropped
  QString Condicion;
};

class Lib_ClsCons3 {
 public:
  Lib_ClsCons3();   // reads the configuration keys (Class_Initialize)
  ~Lib_ClsCons3();

  // --- Public variables --------------------------------------------------------------
  Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;  // stock-level colours
  QString MuestraStock;                                 // "SI": stock colouring on
  QStringList CmpsDevueltos;                            // extra columns a caller may pass
  std::optional<QStringList> Valores = QStringList();   // values of the last lookup; none after a cancel
  std::optional<QStringList> Cantidades;                // quantities of the last grid lookup
  bool Checks = false;                                  // next lookup shows check boxes
  Variant ValorDevuelto;                                // value chosen in the last lookup
  QString gConnString;
  QString gRutaMascaraConsultas;                        // full path of consultas.tvr
  bool gUsarMascarasConsultas = false;
  bool UsaCantidades = false;
  QString CampoDevuelto;                                // column whose value comes back

  // Builds the statement and shows the lookup. Arguments given by pointer are read
  // and written back (the search column and the condition the service settled on);
  // the collection passed as CmpsDevueltos is emptied.
  void ConsultaSearch(const QString& SQL, QStringList* CmpsDevueltos = nullptr,
                      const QString& Clave = QString(), QString* CampoBusqueda = nullptr,
                      QString* Where = nullptr, const QString& SentenciaOpcional = QString(),
                      bool TreeView = false, const QString& ValoresDefault = QString());

  // The statement ConsultaSearch would show, without showing anything. `mensaje` is
  // set when the mask names too few columns (then the text is empty and nothing may be
  // shown). Used by ConsultaSearch itself.
  QString ArmarSentencia(const QString& SQL, QString& CampoBusqueda, QString& Where,
                         const QString& SentenciaOpcional, bool& faltaConfigurar);

  // --- Pickers over the grid dialog, without a query ----------------------------------
  // Options: first character "1" = ticked; the ticked texts come back in Valores.
  QString CheckOpciones(const QString& Titulo, const QStringList& Opc);
  // The text of the option picked, empty when cancelled.
  QString MenuOpciones(const QString& Titulo, const QStringList& Opc);
  // A line of the text file, empty when cancelled or when the file does not exist.
  QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo);

  // --- Helpers shared with the dialogs and tests ---------------------------------------
  // Row limit from "TopConsArt": its leading number rounded half to even; 1000 when 0.
  static int LimiteFilas(const QString& valorTopConsArt);
  // The first record of the mask file for the table (name trimmed, case ignored).
  static std::optional<RegMascaraConsulta> BuscarMascara(const QString& ruta, const QString& tabla);
  // A file by its full path, or the same name in any letter case in that folder or in
  // the settings-file search folders; empty when none exists.
  static QString ResolverArchivo(const QString& ruta);

  // Connects the start-up routine, the account lookup and the data-access object's
  // pick list (DB_Dll::QGridConsulta) to gConsulta().
  static void Instalar();

 private:
  bool CfgUsaConsultaLIKE = false;
  QString MostrarPicker(Lib_FrmCons3& f, const QString& Titulo, int largo);
};

// The program-wide lookup service, created on first use.
Lib_ClsCons3& gConsulta();
// Drops it; the next use creates a new one. Tests only.
void ResetGConsulta();
