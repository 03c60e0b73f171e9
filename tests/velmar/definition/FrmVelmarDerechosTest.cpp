// Test kind: screen
// The definition editor keeps what its load read under the rights of that moment:
// rights narrowed or widened while the screen is open change nothing of what a save
// keeps unseen, no account is written twice, a deletion removes nothing its user was
// not shown; a load left unfinished is never written; a definition holding an
// account twice opens and saves as stored. On the demo company (FF2025, 22 detail
// rows; Ventas and Caja Chica are the accounts the administrator hides), for a user
// without full rights and for an administrator.
#include "velmar/definition/FrmVelmarFixture.h"
#include "support/SentenciaRehusada.h"
#include "support/Barrido.h"
#include "support/VistasSinCuentas.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Engine.h"
#include "velmar/definition/AlmacenVelmar.h"

#include <QCheckBox>

namespace {

namespace cu = DemoEmpresa::cuentas;

const QStringList kOcultas{QString::fromLatin1(cu::Ventas), QString::fromLatin1(cu::CajaChica)};
const QString kCodigo = QString::fromLatin1(DemoEmpresa::kCodigoVelmar);
const QStringList kTablas{QStringLiteral("MA_VELMAR"), QStringLiteral("MA_VELM-GRUPO"),
                          QStringLiteral("MA_VELM-DETALLE"), QStringLiteral("MA_VELM_CTAS_PRINCIPALES")};

class EditorDerechos : public FrmVelmarFixture {
 protected:
  // The session's user, as it starts: without full rights unless said.
  virtual bool Administrador() const { return false; }
  void AntesDeCrear() override {
    Ejecutar("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'SS_CONFIDENCIALIDAD'");
    Ejecutar(QStringLiteral("UPDATE TA_USUARIOS SET Administrador = %1").arg(Administrador() ? 1 : 0));
  }
  void Acotar() {
    for (const QString& paso : prueba::VistasSinCuentas(kOcultas)) Ejecutar(paso);
  }
  void Ensanchar() {
    for (const QString& paso : prueba::VistasSinCuentas({QStringLiteral("(ninguna)")})) Ejecutar(paso);
  }

  // The definition's rows, every column but the row number, and its header's name.
  QList<QStringList> Detalle() {
    QString saldos;
    for (int n = 1; n <= 12; ++n) saldos += QStringLiteral(", SALDOPERIODO%1").arg(n);
    return Filas("SELECT NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA" + saldos +
                 " FROM [MA_VELM-DETALLE] WHERE TRIM(CODIGO_VELM) = '" + kCodigo + "' ORDER BY 1, 2, 3");
  }
  QList<QStringList> Resto() {
    return Filas("SELECT 'G', NOMBRE FROM [MA_VELM-GRUPO] WHERE TRIM(CODIGO_VELM) = '" + kCodigo +
                 "' UNION ALL SELECT 'P', CUENTA FROM MA_VELM_CTAS_PRINCIPALES WHERE TRIM(CODIGO_VELM) = '" + kCodigo +
                 "' ORDER BY 1, 2");
  }
  int Veces(const QString& cuenta) {
    return Contar("SELECT COUNT(*) FROM [MA_VELM-DETALLE] WHERE TRIM(CODIGO_VELM) = '" + kCodigo +
                  "' AND TRIM(CUENTA) = '" + cuenta + "'") +
           Contar("SELECT COUNT(*) FROM MA_VELM_CTAS_PRINCIPALES WHERE TRIM(CODIGO_VELM) = '" + kCodigo +
                  "' AND TRIM(CUENTA) = '" + cuenta + "'");
  }
  Barrido::Foto Foto() { return Barrido::Fotografiar(gDB().gCnn, kTablas); }
};

// Rights that change between the load and the save, whoever saves, whatever he
// changed, with the balances' update ticked (he is asked and answers Yes) or not.
struct CasoDerechos {
  const char* nombre;
  bool administrador;
  bool acotadoAlCargar;  // his rights hide the two accounts when the screen loads
  bool acotadoAlGrabar;  // ... and when it saves
  bool cambiaNombre;
  bool actualizar;
};

class EditorDerechosCasos : public EditorDerechos, public ::testing::WithParamInterface<CasoDerechos> {
 protected:
  bool Administrador() const override { return GetParam().administrador; }
};

const CasoDerechos kCasosDerechos[] = {
    {"AcotadoTrasCargarSinCambios", false, false, true, false, false},
    {"AcotadoTrasCargarSinCambiosActualizando", false, false, true, false, true},
    {"AcotadoTrasCargarCambiaNombre", false, false, true, true, false},
    {"AcotadoTrasCargarCambiaNombreActualizando", false, false, true, true, true},
    {"AmpliadoTrasCargarSinCambios", false, true, false, false, false},
    {"AmpliadoTrasCargarCambiaNombre", false, true, false, true, true},
    {"AcotadoSiempre", false, true, true, true, false},
    {"NuncaAcotado", false, false, false, true, false},
    {"AdministradorAcotadoTrasCargar", true, false, true, false, false},
    {"AdministradorAcotadoTrasCargarCambiaNombre", true, false, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Casos, EditorDerechosCasos, ::testing::ValuesIn(kCasosDerechos),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_P(EditorDerechosCasos, LaGrabacionEscribeLoQueMuestraYLoOcultoAlCargarUnaVez) {
  const CasoDerechos& c = GetParam();
  // The balance rebuild is the update's own business: here the save alone.
  FrmVelmar::SetRecalculo([](const QString&) {});
  if (c.acotadoAlCargar) Acotar();
  const QList<QStringList> detalle = Detalle();
  const QList<QStringList> resto = Resto();
  ASSERT_EQ(detalle.size(), 22);
  Escribir(0, kCodigo);
  ASSERT_TRUE(frm_->EsModificacion());
  if (c.acotadoAlGrabar != c.acotadoAlCargar) {
    if (c.acotadoAlGrabar) Acotar();
    else Ensanchar();
  }
  if (c.cambiaNombre) Escribir(1, QStringLiteral("Otro nombre"));
  frm_->ChkCalcula->setChecked(c.actualizar);
  mensajes_.shown.clear();
  Respuestas({vb::Yes});
  Boton(QStringLiteral("GRABAR"));
  // Whatever he was asked, nothing went wrong and no hidden account was named.
  for (const auto& m : mensajes_.shown) {
    EXPECT_FALSE(m.text.contains(QStringLiteral("No se grabó"))) << m.text.toStdString();
    if (!c.administrador) {
      for (const QString& oculta : kOcultas) EXPECT_FALSE(m.text.contains(oculta)) << m.text.toStdString();
    }
  }
  EXPECT_EQ(Detalle(), detalle);
  EXPECT_EQ(Resto(), resto);
  for (const QString& cuenta : kOcultas) EXPECT_EQ(Veces(cuenta), 1) << cuenta.toStdString();
  EXPECT_EQ(Filas("SELECT TRIM(NOMBRE) FROM MA_VELMAR WHERE TRIM(CODIGO) = '" + kCodigo + "'").value(0).value(0) ==
                QStringLiteral("Otro nombre"),
            c.cambiaNombre);
}

// A changed save after his rights narrowed writes exactly what the screen shows plus
// what was hidden at the load: the account he removed is gone, the one he added is
// there, the rest as stored.
TEST_F(EditorDerechos, UnCambioTrasAcotarEscribeLaPantallaYLoOcultoAlCargar) {
  FrmVelmar::SetRecalculo([](const QString&) {});
  Acotar();
  Escribir(0, kCodigo);
  Ensanchar();  // Ventas and Caja Chica, unseen at the load, are his now
  QList<QStringList> esperado = Detalle();
  Seleccionar(QStringLiteral("01 - Ventas al Contado"));
  ElegirCuenta(frm_->lstCuentas, cu::Rodados);
  frm_->Toolbar1_ButtonClick(3);
  Seleccionar(QString::fromLatin1(cu::IvaDebito));
  frm_->Toolbar1_ButtonClick(6);
  Boton(QStringLiteral("GRABAR"));
  EXPECT_EQ(Veces(cu::Rodados), 1);
  EXPECT_EQ(Veces(cu::IvaDebito), 0);
  for (const QString& cuenta : kOcultas) EXPECT_EQ(Veces(cuenta), 1) << cuenta.toStdString();
  EXPECT_EQ(Detalle().size(), esperado.size());
}

// A deletion removes only what its user was shown: rights narrowed after the load
// find the accounts he cannot see now, rights widened those he could not see then.
TEST_F(EditorDerechos, BorrarConDerechosCambiadosNoEliminaNada) {
  struct Caso {
    const char* nombre;
    bool acotadoAlCargar;
    bool acotadoAlBorrar;
    bool borra;
  };
  const Caso casos[] = {{"acotado tras cargar", false, true, false},
                        {"ampliado tras cargar", true, false, false},
                        {"nunca acotado", false, false, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Ensanchar();
    if (c.acotadoAlCargar) Acotar();
    Escribir(0, kCodigo);
    ASSERT_TRUE(frm_->EsModificacion());
    if (c.acotadoAlBorrar != c.acotadoAlCargar) {
      if (c.acotadoAlBorrar) Acotar();
      else Ensanchar();
    }
    const Barrido::Foto antes = Foto();
    mensajes_.shown.clear();
    Respuestas({vb::Yes, vb::Yes});
    Boton(QStringLiteral("BORRAR"));
    if (c.borra) {
      EXPECT_EQ(DefinicionFilas(kCodigo), 0);
    } else {
      EXPECT_EQ(Foto(), antes) << Barrido::Diferencias(antes, Foto()).toStdString();
      EXPECT_TRUE(std::any_of(mensajes_.shown.begin(), mensajes_.shown.end(), [](const auto& m) {
        return m.text.contains(QStringLiteral("no puede eliminarse"));
      }));
    }
    Boton(QStringLiteral("CANCELAR"));
  }
}

// A definition holding an account twice in a subgroup, as the suite's other
// programs may write it.
class EditorDuplicada : public EditorDerechos, public ::testing::WithParamInterface<bool> {
 protected:
  bool Administrador() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Usuarios, EditorDuplicada, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "Administrador" : "SinDerechos"); });

TEST_P(EditorDuplicada, UnaCuentaDosVecesSeAbreYSeGrabaComoEstaba) {
  FrmVelmar::SetRecalculo([](const QString&) {});
  {
    Ejecutar("INSERT INTO [MA_VELM-DETALLE] (CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, SALDOPERIODO1) "
             "SELECT CODIGO_VELM, NOMBRE_GRUPO, NOMBRE_SUBGRUPO, CUENTA, 7 FROM [MA_VELM-DETALLE] "
             "WHERE TRIM(CODIGO_VELM) = '" + kCodigo + "' AND TRIM(CUENTA) = '" + QString::fromLatin1(cu::IvaDebito) +
             "'");
    const QList<QStringList> detalle = Detalle();
    const QList<QStringList> resto = Resto();
    mensajes_.shown.clear();
    Escribir(0, kCodigo);
    for (const auto& m : mensajes_.shown) ADD_FAILURE() << m.text.toStdString();
    ASSERT_TRUE(frm_->EsModificacion());
    EXPECT_FALSE(frm_->CargaIncompleta());
    EXPECT_EQ(Arbol().filter(QRegularExpression(QStringLiteral("^ +") + cu::IvaDebito + QLatin1Char('$'))).size(), 2)
        << Arbol().join('\n').toStdString();
    Boton(QStringLiteral("GRABAR"));
    EXPECT_EQ(Detalle(), detalle);
    EXPECT_EQ(Resto(), resto);
    Ejecutar("DELETE FROM [MA_VELM-DETALLE] WHERE TRIM(CODIGO_VELM) = '" + kCodigo +
             "' AND SALDOPERIODO1 = 7 AND TRIM(CUENTA) = '" + QString::fromLatin1(cu::IvaDebito) + "'");
  }
}

// The load refused at each of its statements, the error box answered Anular or
// Omitir: the screen says the definition was not loaded whole, and no toolbar
// action writes anything, on any of the definition's tables.
TEST_F(EditorDerechos, UnaCargaInterrumpidaNoSeGrabaNiSeBorra) {
  FrmVelmar::SetRecalculo([](const QString&) {});
  ado::Connection& cn = gDB().gCnn;
  int sentencias = 0;
  cn.SetStatementObserver([&](const QString&) { ++sentencias; });
  Escribir(0, kCodigo);
  cn.SetStatementObserver({});
  ASSERT_GT(sentencias, 3);
  ASSERT_FALSE(frm_->CargaIncompleta());
  const Barrido::Foto antes = Foto();
  int interrumpidas = 0;
  for (int respuesta : {vb::Abort, vb::Ignore}) {
    for (int k = 1; k <= sentencias; ++k) {
      SCOPED_TRACE(QStringLiteral("FrmVelmar, sentencia %1 de la carga, respuesta %2").arg(k).arg(respuesta).toStdString());
      int n = 0;
      cn.SetStatementObserver([&](const QString&) {
        if (++n != k) return;
        RehusarSentencia(QStringLiteral("rechazada"));
      });
      frm_->DatosCargados = false;
      frm_->Inicializa();
      mensajes_.shown.clear();
      Respuestas({respuesta});
      Escribir(0, kCodigo);
      cn.SetStatementObserver({});
      if (n < k) continue;  // the load sent fewer statements this time
      // A statement the data object's route sent again by itself answered no box: the
      // load went on whole.
      if (std::none_of(mensajes_.shown.begin(), mensajes_.shown.end(),
                       [](const auto& m) { return (m.style & 0xF) == vb::AbortRetryIgnore; }))
        continue;
      ++interrumpidas;
      // The key's lookup refused: the code is taken as new, with nothing loaded.
      if (frm_->EsModificacion()) {
        EXPECT_TRUE(frm_->CargaIncompleta());
        EXPECT_TRUE(std::any_of(mensajes_.shown.begin(), mensajes_.shown.end(),
                                [](const auto& m) { return m.text == FrmVelmar::TextoCargaIncompleta(); }));
      }
      for (const char* accion : {"GRABAR", "BORRAR"}) {
        SCOPED_TRACE(accion);
        auto* boton = frm_->UtilTav1->Boton(QString::fromLatin1(accion));
        if (frm_->CargaIncompleta() && boton) {
          EXPECT_FALSE(boton->isEnabled());
        }
        Respuestas({vb::Yes, vb::Yes});
        frm_->UtilTav1_AccionBarra(QString::fromLatin1(accion));  // as a key would, past the toolbar
        const Barrido::Foto despues = Foto();
        EXPECT_EQ(despues, antes) << "FrmVelmar: " << Barrido::Diferencias(antes, despues).toStdString();
      }
    }
  }
  EXPECT_GE(interrumpidas, 2 * (sentencias - 1));
}

}  // namespace
