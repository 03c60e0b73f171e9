// Test kind: screen
// Every statement of the definition's saves refused in turn, each answer of the
// error box given: the save, the save with the balance rebuild, the delete and the
// copy leave the whole of their work or nothing, and say which.
#include "velmar/definition/FrmVelmarFixture.h"

#include "data/DB_Dll.h"
#include "platform/ado/SqlText.h"
#include "platform/util/EstadoPrograma.h"
#include "support/Barrido.h"
#include "velmar/definition/FrmUtlVelm.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <memory>

namespace {

const QString kDemo = QStringLiteral("FF2025");

class BarridoDefinicion : public FrmVelmarFixture {
 protected:
  // The demo company afresh, the editor open.
  void Editor() {
    TearDown();
    EstadoPrograma::RestablecerTodo();
    SetUp();
    mensajes_.shown.clear();
  }
  // The demo definition loaded, as the user picks it each time before a save.
  void Cargar(bool recalcular) {
    Escribir(0, kDemo);
    ASSERT_EQ(Caja(1)->text(), QStringLiteral("Flujo de Fondos 2025"));
    frm_->ChkCalcula->setChecked(recalcular);
  }

  Barrido::Escritura Base() {
    Barrido::Escritura e;
    e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
    // A save rewrites the detail rows and the rebuild its control rows: saved twice,
    // they carry new row identities.
    e.variables = {QStringLiteral("MA_VELM-DETALLE.ID"), QStringLiteral("MA_VELM_CONTROL.ID")};
    // The rebuild writes the demo company's control rows one statement each on the
    // embedded file: its first two stand for the rest (a refusal before the batch's
    // first row and one between its rows), instead of a run for each of them.
    e.cuenta = [filas = std::make_shared<int>(0)](const QString& sentencia, const ado::Connection& cn) {
      const QString palabra = SqlText::FirstKeyword(sentencia);
      if (sentencia.contains(QLatin1String("MA_VELM_CONTROL"))) {
        if (palabra == QLatin1String("DELETE")) *filas = 0;
        if (palabra == QLatin1String("INSERT") && ++*filas > 2) return false;
      }
      return cn.TransactionLevel() > 0 || palabra != QLatin1String("SELECT");
    };
    return e;
  }
};

TEST_F(BarridoDefinicion, Grabar) {
  Barrido::Escritura e = Base();
  e.preparar = [&] { Editor(); };
  e.grabar = [&] {
    Cargar(false);
    Boton("GRABAR");
  };
  const auto r = Barrido::Recorrer(e);
  EXPECT_GT(r.sentencias, 20);
}

// The rebuild runs after the save is committed, under its own transaction: a refusal
// in it leaves the definition saved with the balances it had, and says so: the save
// stood, the balances were not updated (never that nothing was saved).
TEST_F(BarridoDefinicion, GrabarYActualizarSaldos) {
  Barrido::Escritura e = Base();
  e.preparar = [&] { Editor(); };
  e.grabar = [&] {
    Cargar(true);
    Boton("GRABAR");
  };
  e.etapas.push_back({QStringLiteral("saved, balances as before"), [&] {
                        Cargar(false);
                        Boton("GRABAR");
                      },
                      false,
                      QStringLiteral("La definición quedó grabada, pero sus saldos no se actualizaron: siguen como "
                                     "estaban antes de grabarla.")});
  Barrido::Recorrer(e);
}

TEST_F(BarridoDefinicion, Borrar) {
  Barrido::Escritura e = Base();
  e.preparar = [&] { Editor(); };
  e.grabar = [&] {
    Cargar(false);
    Boton("BORRAR");
  };
  e.responder = [](const QString& texto, int estilo) {
    return texto == QStringLiteral("¿Realmente desea eliminar este Velmar?") ? int(vb::Yes) : (estilo & 7) == vb::AbortRetryIgnore ? int(vb::Abort) : int(vb::OK);
  };
  Barrido::Recorrer(e);
}

// The copy screen, replacing a definition that already holds the new code.
class BarridoCopia : public AppFixture {
 protected:
  void Fresco() {
    pantalla.reset();
    EstadoPrograma::RestablecerTodo();
    AppFixture::SetUp();
    Conectar();
    gDB().gCnn.Execute(QStringLiteral("INSERT INTO [MA_VELMAR] (CODIGO, NOMBRE) VALUES ('CP', 'Anterior')"));
    gDB().gCnn.Execute(QStringLiteral("INSERT INTO [MA_VELM-GRUPO] (CODIGO_VELM, NOMBRE) VALUES ('CP', '01 - Viejo')"));
    pantalla = std::make_unique<FrmUtlVelm>();
    pantalla->show();
    mensajes_.shown.clear();
  }
  void TearDown() override { pantalla.reset(); }

  void Copiar() {
    for (int i = 0; i < pantalla->LstVelm->count(); ++i)
      if (pantalla->LstVelm->item(i)->data(Qt::UserRole).toString().trimmed() == kDemo) pantalla->LstVelm->setCurrentRow(i);
    pantalla->txtfields[0]->setText(QStringLiteral("CP"));
    pantalla->CmdAceptar->click();
  }

  std::unique_ptr<FrmUtlVelm> pantalla;
};

TEST_F(BarridoCopia, CopiarReemplazando) {
  Barrido::Escritura e;
  e.preparar = [&] { Fresco(); };
  e.conexion = []() -> ado::Connection& { return gDB().gCnn; };
  e.grabar = [&] { Copiar(); };
  e.responder = [](const QString& texto, int estilo) {
    return texto.startsWith(QStringLiteral("El código informado ya existe")) ? int(vb::Yes)
           : (estilo & 7) == vb::AbortRetryIgnore                          ? int(vb::Abort)
                                                                            : int(vb::OK);
  };
  e.textoExito = QStringLiteral("La copia de estructura se realizó con éxito!!!");
  Barrido::Recorrer(e);
}

}  // namespace
