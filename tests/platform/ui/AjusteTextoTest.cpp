// Test kind: screen
// Captions fitted to the font in use, dialogs centred on their opener, Qt's own texts
// in Spanish, and the grid column that stays put.
#include "platform/ui/AjusteTexto.h"
#include "platform/ui/Twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace {

int AnchoTexto(const QWidget* w) { return w->fontMetrics().horizontalAdvance(AjusteTexto::Texto(w)); }

// Two rows laid out in twips for a narrower font: a long caption before a box, and a
// short one before a box in the same column; a button at the far right.
TEST(AjusteTexto, UnTextoQueNoCabeEmpujaSuColumnaYAgrandaLaVentana) {
  QWidget ventana;
  ventana.setFixedSize(EnTwips::APixeles(4000), EnTwips::APixeles(1200));
  auto* largo = new QLabel(QStringLiteral("Tomar los rangos de Fecha del Ejercicio"), &ventana);
  EnTwips::Ubicar(largo, 120, 120, 1200, 285);
  auto* caja1 = new QLineEdit(&ventana);
  EnTwips::Ubicar(caja1, 1440, 120, 1000, 285);
  auto* corto = new QLabel(QStringLiteral("Fin"), &ventana);
  EnTwips::Ubicar(corto, 120, 600, 1200, 285);
  auto* caja2 = new QLineEdit(&ventana);
  EnTwips::Ubicar(caja2, 1440, 600, 1000, 285);
  auto* boton = new QPushButton(QStringLiteral("&Agregar Cuenta"), &ventana);
  EnTwips::Ubicar(boton, 2600, 120, 900, 375);

  AjusteTexto::Acomodar(&ventana);

  EXPECT_GE(largo->width(), AnchoTexto(largo));
  EXPECT_GE(boton->width(), AnchoTexto(boton) + 8);
  EXPECT_GT(caja1->x(), largo->geometry().right());
  EXPECT_EQ(caja2->x(), caja1->x()) << "the column of boxes stays a column";
  EXPECT_GT(boton->x(), caja1->geometry().right());
  EXPECT_LE(boton->geometry().right(), ventana.width());
  EXPECT_EQ(ventana.minimumSize(), ventana.maximumSize()) << "a fixed window stays fixed";
}

TEST(AjusteTexto, UnDialogoAbreCentradoSobreLaVentanaQueLoAbrio) {
  AjusteTexto::Instalar();
  QWidget principal;
  principal.setGeometry(100, 80, 600, 400);
  principal.show();
  QDialog dialogo(&principal);
  dialogo.resize(200, 100);
  dialogo.move(700, 500);  // where an earlier show had left it
  dialogo.show();
  EXPECT_LE((dialogo.frameGeometry().center() - principal.frameGeometry().center()).manhattanLength(), 2);
}

// A message box sizes itself to its text only as it shows: it is centred at the size it
// ends with, not at the one it had a moment before.
TEST(AjusteTexto, UnCuadroDeMensajeAbreCentradoSobreSuVentana) {
  AjusteTexto::Instalar();
  QWidget principal;
  principal.setGeometry(40, 30, 1000, 600);
  principal.show();
  for (const QString& texto :
       {QStringLiteral("Corto."),
        QStringLiteral("\"900.000\" puede leerse de dos maneras (con decimales o con miles) y no se tomó. "
                       "Escríbalo sin separar los miles; los decimales se separan con \".\".")}) {
    QMessageBox caja(QMessageBox::Warning, QStringLiteral("Aviso al Operador"), texto, QMessageBox::Ok, &principal);
    caja.setInformativeText(QStringLiteral("Campo: 02 - Cobranzas, 03/2026"));
    caja.show();
    QApplication::processEvents();
    EXPECT_LE((caja.frameGeometry().center() - principal.frameGeometry().center()).manhattanLength(), 2)
        << texto.toStdString() << ": " << caja.frameGeometry().center().x() << " vs "
        << principal.frameGeometry().center().x();
    caja.hide();
  }
}

TEST(AjusteTexto, LosBotonesEstandarDeQtHablanEspanol) {
  ASSERT_TRUE(AjusteTexto::InstalarTraduccionesQt()) << "Qt's Spanish translations are not installed";
  QDialogButtonBox botones(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
}

TEST(AjusteTexto, LaPrimeraColumnaQuedaALaVistaYSusClicsLleganALaGrilla) {
  QTableWidget grilla(6, 30);
  grilla.setObjectName(QStringLiteral("grilla"));
  grilla.resize(400, 200);
  for (int r = 0; r < 6; ++r) grilla.setItem(r, 0, new QTableWidgetItem(QStringLiteral("Fila %1").arg(r)));
  AjusteTexto::EncabezadoSinTexto(&grilla);
  AjusteTexto::FijarPrimeraColumna(&grilla);
  grilla.show();
  grilla.horizontalScrollBar()->setValue(grilla.horizontalScrollBar()->maximum());
  QApplication::processEvents();

  auto* fija = grilla.findChild<QTableView*>(QStringLiteral("grilla_ColumnaFija"));
  ASSERT_NE(fija, nullptr);
  EXPECT_TRUE(fija->isVisible());
  EXPECT_EQ(fija->columnWidth(0), grilla.columnWidth(0));
  EXPECT_EQ(fija->x(), grilla.verticalHeader()->width() + grilla.frameWidth());
  EXPECT_LT(grilla.columnViewportPosition(0), 0) << "the grid itself has scrolled past its first column";
  const QModelIndex visible = fija->indexAt(QPoint(5, fija->rowViewportPosition(3) + 2));
  EXPECT_EQ(visible.data().toString(), QStringLiteral("Fila 3"));

  QTest::mouseClick(fija->viewport(), Qt::LeftButton, {}, QPoint(5, fija->rowViewportPosition(4) + 2));
  EXPECT_EQ(grilla.currentRow(), 4);
  EXPECT_EQ(grilla.currentColumn(), 0);

  grilla.setColumnCount(40);
  EXPECT_TRUE(fija->isColumnHidden(35)) << "columns added later stay out of the fixed view";
}

}  // namespace
