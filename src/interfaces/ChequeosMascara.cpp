/*
 * Judges values typed in an account-import mask against the accounts, the VAT-condition table and
 * the structure buffer. The functions keep nothing between calls: what they need arrives as
 * arguments or is read through gContable and gDB. One constant table supplies both the captions of
 * the file-field boxes and the words their refusals use.
 */
#include "interfaces/ChequeosMascara.h"

#include "accounting/KTDLL.h"
#include "accounting/AlmacenContable.h"
#include "data/DB_Dll.h"
#include "interfaces/MascaraImportacion.h"
#include "platform/util/Runtime.h"
#include "platform/util/Utilidades.h"

namespace ChequeosMascara {

QString Cuenta(const QString& valor, QString& descripcion) {
  descripcion = QStringLiteral("...");
  if (valor.isEmpty()) return QStringLiteral("Debe informar una cuenta");
  Variant titulo;
  if (!gContable().ExisteCuentas(valor, &titulo)) return QStringLiteral("La cuenta ingresada no existe");
  // The null test comes first, so ToBool is not asked of a null flag; a null flag counts as not
  // being a title account.
  if (titulo.IsNull() || !titulo.ToBool()) return QStringLiteral("Debe informar una cuenta título");
  descripcion = Utilidades::NoNuloTexto(AlmacenContable::DescripcionCuenta(valor));
  return QString();
}

namespace {
// Each file-field box: its column, its caption and the article the messages put before
// what the caption names.
struct CampoArchivoVisto {
  const char* dataField;
  const char* rotulo;
  const char* articulo;
};
constexpr CampoArchivoVisto kCamposArchivo[] = {{"CAMPO_CODIGO", "1.- Código:", "el"},
                                               {"CAMPO_DESCRIPCION", "2.- Descripcion", "la"},
                                               {"CAMPO_CUIT", "3.- CUIT", "el"},
                                               {"CAMPO_CONDIVA", "3.- Condicion de IVA", "la"}};

// Points into the constant table, so the result stays valid and needs no release; null for an
// unknown column.
const CampoArchivoVisto* BuscarCampoArchivo(const QString& dataField) {
  for (const auto& c : kCamposArchivo)
    if (vbrt::TextoIgual(vbrt::Trim(dataField), QString::fromLatin1(c.dataField))) return &c;
  return nullptr;
}
}  // namespace

QString RotuloCampoArchivo(const QString& dataField) {
  const CampoArchivoVisto* c = BuscarCampoArchivo(dataField);
  return c ? QString::fromUtf8(c->rotulo) : QString();
}

QString NombreCampoArchivo(const QString& dataField) {
  QString rotulo = RotuloCampoArchivo(dataField);
  // In "1.- Código:" the mark is found at 1, so the text is kept from 4 and then loses its colon:
  // "Código".
  const qsizetype numero = rotulo.indexOf(QLatin1String(".- "));
  if (numero >= 0) rotulo = rotulo.mid(numero + 3);
  if (rotulo.endsWith(QLatin1Char(':'))) rotulo.chop(1);
  return rotulo.trimmed();
}

QString CampoArchivo(const QString& dataField, const QString& valor, const QStringList& otros) {
  const QString v = vbrt::Trim(valor);
  if (v.isEmpty()) {
    // Both names are in kCamposArchivo, so the lookup below cannot give null.
    if (vbrt::TextoIgual(dataField, QStringLiteral("CAMPO_CODIGO")) ||
        vbrt::TextoIgual(dataField, QStringLiteral("CAMPO_DESCRIPCION")))
      return QStringLiteral("Debe informar a que campo se relacionará %1 %2")
          .arg(QString::fromLatin1(BuscarCampoArchivo(dataField)->articulo), NombreCampoArchivo(dataField));
    return QString();
  }
  // The list must leave out the box being checked, or its own value would be refused as repeated.
  // Empty boxes in it do no harm, since v is not empty here.
  for (const QString& otro : otros)
    if (vbrt::TextoIgual(vbrt::Trim(otro), v)) return QStringLiteral("Campo ya Informado");
  return QString();
}

bool NombreRepetido(const BufferCajas& estructura, const QString& nombre) {
  const QString buscado = vbrt::Trim(nombre);
  int cuenta = 0;
  // The value being checked is already in its row, so one match is itself and only the second
  // means a repeat.
  for (int fila = 1; fila <= estructura.Fin(); ++fila)
    if (vbrt::TextoIgual(vbrt::Trim(estructura.Campo(fila, MascaraImportacion::NOMBRE)), buscado) && ++cuenta >= 2)
      return true;
  return false;
}

QString NombreEstructura(const BufferCajas& estructura, const QString& valor) {
  // Blank is let through before counting, because rows without a name would match each other.
  if (!vbrt::Trim(valor).isEmpty() && NombreRepetido(estructura, valor))
    return QStringLiteral("El nombre de este campo ya fue informado");
  return QString();
}

QString Longitud(const QString& valor) {
  return vbrt::Trim(valor).isEmpty() ? QStringLiteral("Debe informar la longitud") : QString();
}

namespace {
// The number a length text begins with, leading blanks ignored; 0 without digits.
int LargoInicial(const QString& texto) {
  const QString t = vbrt::LTrim(texto);
  int i = 0;
  while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) ++i;
  // Nine digits at most fit an int, so a longer run cannot overflow: "12 abc" gives 12, "abc"
  // gives 0.
  return i == 0 ? 0 : t.left(qMin(i, 9)).toInt();
}
}  // namespace

QString CodigoLeido(const QString& valor, bool anchoFijo, const QString& campoCondIva,
                    const BufferCajas& estructura) {
  const QString v = vbrt::Trim(valor);
  if (v.isEmpty() || !anchoFijo) return QString();
  for (int fila = 1; fila <= estructura.Fin(); ++fila) {
    const QString nombre = vbrt::Trim(estructura.Campo(fila, MascaraImportacion::NOMBRE));
    if (nombre.isEmpty() || !vbrt::TextoIgual(nombre, campoCondIva)) continue;
    // A blank length reads as 0 and so refuses any code. With length 3, "RI" passes and "RESP"
    // does not; if no row has the name, the code is accepted.
    if (v.size() > LargoInicial(estructura.Campo(fila, MascaraImportacion::LONGITUD)))
      return QStringLiteral("El largo del codigo no puede ser mayor al informado en la estructura de Archivo");
  }
  return QString();
}

QString DescripcionCondIva(const QString& codigo) {
  return Utilidades::NoNuloTexto(gDB().DatosTabla(QStringLiteral("TA_CONDIVA"), vbrt::Trim(codigo),
                                                  QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO")));
}

QString Equivalencia(const QString& valor) {
  // Existence is judged by the description, so a code whose description is blank is refused too.
  return vbrt::Trim(DescripcionCondIva(valor)).isEmpty() ? QStringLiteral("La equivalencia ingresada no existe")
                                                          : QString();
}

}  // namespace ChequeosMascara
