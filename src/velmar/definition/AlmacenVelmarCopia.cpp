// The copy of a definition's structure under another code.
#include "velmar/definition/AlmacenVelmar.h"
#include "velmar/definition/AlmacenVelmarInterno.h"

#include "data/DB_Dll.h"
#include "data/Transaccion.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/util/Procedimiento.h"
#include "platform/util/Utilidades.h"

namespace AlmacenVelmar {

using namespace interno;

// Reads the source's rows from four tables and adds them again under the new code, each step in
// one transaction. When `periodos` is given, the header takes from the source nothing but its
// name, and the period columns come from the list; without it every header column is copied. After
// a step that does not go through, the function stops and returns what Confirmar gives.
bool Copiar(const QString& Origen, const QString& Nuevo, const std::optional<QStringList>& periodos, Procedimiento& p,
            const std::function<void(const QString&)>& avance) {
  const QString origen = Origen.trimmed();
  const QString nuevo = Nuevo.trimmed();
  // A code too long for its column is refused before a transaction is opened, because cutting it
  // could turn it into another definition's code. The name is cut to its column's width instead.
  if (nuevo.size() > LargosColumnas().codigo) return false;
  const int anchoNombre = LargosColumnas().nombre;
  const std::unique_ptr<Transaccion> t = Comenzar(p);
  if (!t) return false;
  // The definition replaced must not hold accounts its user cannot see. The copy is
  // the definition's own, whole: the rows of such accounts are copied too, and he sees
  // them in the copy no more than in the source; only the progress must not name one.
  bool ocultas = false;
  QStringList principalesOcultas;
  if (!t->Paso(p, [&] {
        ocultas = TieneOcultas(nuevo);
        principalesOcultas = PrincipalesOcultas(origen);
      }))
    return t->Confirmar();
  if (ocultas) return false;
  // The replacement and the copy stand or fall together.
  if (!BorrarFilas(*t, p, nuevo)) return t->Confirmar();
  // Each table read by the source's code, and opened empty for adding the copy's rows.
  const char* const tablas[4][2] = {
      {"SELECT * FROM [MA_VELMAR] WHERE LTRIM(RTRIM(CODIGO)) = ?", "SELECT * FROM [MA_VELMAR] WHERE 1 = 0"},
      {"SELECT * FROM [MA_VELM-GRUPO] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?", "SELECT * FROM [MA_VELM-GRUPO] WHERE 1 = 0"},
      {"SELECT * FROM [MA_VELM-DETALLE] WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?", "SELECT * FROM [MA_VELM-DETALLE] WHERE 1 = 0"},
      {"SELECT * FROM MA_VELM_CTAS_PRINCIPALES WHERE LTRIM(RTRIM(CODIGO_VELM)) = ?",
       "SELECT * FROM MA_VELM_CTAS_PRINCIPALES WHERE 1 = 0"}};
  // Both arrays follow the order of `tablas`: 0 header, 1 groups, 2 detail, 3 principal accounts.
  // The later loop over `partes` relies on it by using k + 1.
  ado::Recordset fuentes[4], destinos[4];
  for (int i = 0; i < 4; ++i) {
    if (!t->Paso(p, [&] { fuentes[i].Open(QString::fromLatin1(tablas[i][0]), &Cn(), {Variant(origen)}); }) ||
        !t->Paso(p, [&] {
          destinos[i].Open(QString::fromLatin1(tablas[i][1]), &Cn(), ado::adOpenDynamic, ado::adLockOptimistic);
        }))
      return t->Confirmar();
  }
  ado::Recordset& cabecera = fuentes[0];
  // A source without a header row skips this step, and its groups, detail and principal accounts
  // are still copied.
  if (!cabecera.Eof() && !t->Paso(p, [&] {
        ado::Recordset& destino = destinos[0];
        NuevaFila(destino);
        ado::Fields campos = cabecera.Fields();
        for (int i = 0; i < campos.Count(); ++i) {
          const QString nombre = campos[i].Name().trimmed();
          if (nombre.compare(QStringLiteral("CODIGO"), Qt::CaseInsensitive) == 0) {
            destino(nombre) = Variant(nuevo);
          } else if (nombre.compare(QStringLiteral("Nombre"), Qt::CaseInsensitive) == 0) {
            const QString fuente = Utilidades::NoNuloTexto(campos[i].Value()).trimmed();
            // The prefix counts towards the width: its 9 characters leave 21 for the source's name
            // in a column of 30.
            destino(nombre) = Variant(Utilidades::RecortarTexto(QStringLiteral("Copia de ") + fuente, anchoNombre));
          } else if (!periodos) {
            destino(nombre) = Utilidades::NoNulo(campos[i].Value());
          }
        }
        // Columns are numbered from 1 and the list from 0, so a list of three sets PERIODO 1 to
        // PERIODO 3. Entries past the twelfth are ignored.
        if (periodos)
          for (int n = 1; n <= periodos->size() && n <= 12; ++n)
            destino(QStringLiteral("PERIODO %1").arg(n)) = Variant(periodos->at(n - 1));
        destino.Update();
      }))
    return t->Confirmar();

  struct Parte {
    const char* texto;
    const char* campoTexto;
    bool esDetalle;
  };
  const Parte partes[3] = {{"Copiando Grupo: ", "NOMBRE", false},
                           {"Copiando Sub Grupo: ", "NOMBRE_SUBGRUPO", true},
                           {"Copiando Cuentas Principales: ", "CUENTA", false}};
  for (int k = 0; k < 3; ++k) {
    ado::Recordset& fuente = fuentes[k + 1];
    ado::Recordset& destino = destinos[k + 1];
    // Each row is a step of its own, and MoveNext runs after the step, so a step run again reads
    // the same source row.
    for (; !fuente.Eof(); fuente.MoveNext()) {
      if (!t->Paso(p, [&] {
            const QString dato = Texto(fuente, QString::fromLatin1(partes[k].campoTexto));
            // With k at 2 the row is a principal account. It is trimmed because the hidden list
            // holds trimmed codes; a hidden one is reported by the label alone.
            const bool oculto = k == 2 && principalesOcultas.contains(dato.trimmed());
            if (avance) avance(QString::fromUtf8(partes[k].texto) + (oculto ? QString() : dato));
            NuevaFila(destino);
            ado::Fields campos = fuente.Fields();
            // Detail columns whose name contains SALDO, such as SALDOPERIODO1, start at zero: the
            // copy takes the structure and not the balances.
            for (int i = 0; i < campos.Count(); ++i) {
              const QString original = campos[i].Name();
              const QString nombre = original.trimmed();
              if (nombre.compare(QStringLiteral("CODIGO_VELM"), Qt::CaseInsensitive) == 0)
                destino(nombre) = Variant(nuevo);
              else if (partes[k].esDetalle && nombre.contains(QStringLiteral("SALDO"), Qt::CaseInsensitive))
                destino(nombre) = Variant(Currency());
              else if (partes[k].esDetalle && original.compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
                continue;  // the table numbers its rows
              else
                destino(nombre) = Utilidades::NoNulo(campos[i].Value());
            }
            destino.Update();
          }))
        return t->Confirmar();
    }
  }
  return t->Confirmar();
}

}  // namespace AlmacenVelmar
