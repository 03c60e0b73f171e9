// Test kind: database
// What the recordset says when it refuses an operation reaches the user in the error
// box: it is Spanish on every refusal, and no sentence of the recordset's files (or of
// the connection's own refusals) is written in English.
#include "AdoPaths.h"
#include "platform/ado/TextosAdo.h"
#include "support/PiezasCodigo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace ado;
using adotest::AdoPathTest;
using adotest::Path;

namespace {

// The description a call raised, or an empty text when it raised nothing.
QString TextoDe(const std::function<void()>& llamada) {
  try {
    llamada();
  } catch (const AdoError& e) {
    return e.Description();
  }
  return {};
}

// Whether a sentence reads as English: words that no Spanish message of the program uses.
bool EnIngles(const QString& texto) {
  static const QRegularExpression palabras(
      QStringLiteral("\\b(the|is|not|cannot|or|of|when|object|operation|allowed|record|requested|current|"
                     "Either|Item|Row|Operation|Application|Arguments|Insufficient|Key|String|Unspecified|"
                     "Connection|would|been|may|have|for)\\b"));
  return texto.contains(palabras);
}

// The sentences (QStringLiteral's literals ending in a full stop) that a source file
// writes in English, its code read as the compiler reads it (support/PiezasCodigo.h).
QStringList FrasesEnIngles(const QString& fuente) {
  const QList<Pieza> p = Piezas(fuente);
  QStringList frases;
  for (qsizetype i = 0; i + 2 < p.size(); ++i) {
    if (!EsNombre(p, i, "QStringLiteral") || !Es(p, i + 1, "(") || p[i + 2].tipo != Pieza::Texto) continue;
    const QString& texto = p[i + 2].texto;
    if (texto.trimmed().endsWith(QLatin1Char('.')) && texto.count(QLatin1Char(' ')) >= 2 && EnIngles(texto))
      frases << texto;
  }
  return frases;
}

class TextosRecordset : public AdoPathTest {
 protected:
  void SetUp() override {
    AdoPathTest::SetUp();
    if (IsSkipped()) return;
    cn_.Execute(QStringLiteral("CREATE TABLE RANGOS (DESCRIPCION VARCHAR(10) PRIMARY KEY, DESDE VARCHAR(15))"));
  }
};

// Each refusal of the recordset, as a screen meets it: the row set of a name that
// matched nothing, deleted or read; a closed or open one used again; a column that is
// not there; a read-only one written.
TEST_P(TextosRecordset, CadaRechazoDelRecordsetDiceSuMotivoEnCastellano) {
  Recordset vacio;
  vacio.Open(QStringLiteral("SELECT * FROM RANGOS WHERE DESCRIPCION = 'NINGUNO'"), &cn_, adOpenDynamic, adLockOptimistic);
  Recordset cerrado;
  Recordset lectura;
  lectura.Open(QStringLiteral("SELECT * FROM RANGOS"), &cn_);
  const struct {
    const char* caso;
    std::function<void()> llamada;
    QString esperado;
  } casos[] = {
      {"borrar sin fila", [&] { vacio.Delete(); }, textos::SinRegistroActual()},
      {"leer sin fila", [&] { vacio.Value(QStringLiteral("DESDE")); }, textos::SinRegistroActual()},
      {"moverse cerrado", [&] { cerrado.MoveNext(); }, textos::ObjetoCerrado()},
      {"abrir abierto", [&] { vacio.Open(QStringLiteral("SELECT * FROM RANGOS"), &cn_); }, textos::ObjetoAbierto()},
      {"columna que no está", [&] { vacio.Fields()[QStringLiteral("NO_ESTA")]; }, textos::ElementoNoEncontrado()},
      {"escribir en uno de lectura", [&] { lectura.AddNew(); }, textos::NoActualizable()},
  };
  for (const auto& c : casos) {
    const QString texto = TextoDe(c.llamada);
    EXPECT_EQ(texto, c.esperado) << c.caso;
    EXPECT_FALSE(EnIngles(texto)) << c.caso << ": " << texto.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, TextosRecordset, ::testing::Values(Path::Embedded, Path::Odbc),
                         [](const auto& info) { return std::string(adotest::PathName(info.param)); });

// No sentence of the recordset's files, nor of the connection's own refusals, is
// English; a maintainer's English refusal planted among Spanish ones is named.
TEST(TextosRecordsetFuentes, NingunaFraseDelRecordsetEstaEnIngles) {
  const QDir ado(QStringLiteral(VELMAR_SOURCE_DIR "/src/platform/ado"));
  QStringList archivos = ado.entryList({QStringLiteral("Recordset*"), QStringLiteral("TextosAdo.h"),
                                        QStringLiteral("Connection.cpp"), QStringLiteral("ConnectionApertura.cpp")},
                                       QDir::Files);
  ASSERT_GE(archivos.size(), 7) << ado.absolutePath().toStdString();
  QStringList faltas;
  for (const QString& nombre : archivos) {
    QFile f(ado.filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
    for (const QString& frase : FrasesEnIngles(QString::fromUtf8(f.readAll()))) faltas << nombre + QStringLiteral(": ") + frase;
  }
  EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();

  const QString plantado = QStringLiteral(
      "Raise(3704, QStringLiteral(\"No se permite realizar esta operación si el objeto está cerrado.\"));\n"
      "Raise(3021, QStringLiteral(\"Either BOF or EOF is True, or the current record has been deleted.\"));\n"
      "Source(QStringLiteral(\"Microsoft Cursor Engine\"));\n");
  EXPECT_EQ(FrasesEnIngles(plantado),
            QStringList{QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.")});
}

}  // namespace
