#pragma once
// A form kept for the suite's sake: two grids and a serial-port slot, no data and no
// behaviour of its own. Nothing in the program shows it.
#include <QVariant>
#include <QWidget>

class QTableWidget;

class FrmMvVentas : public QWidget {
  Q_OBJECT
 public:
  explicit FrmMvVentas(QWidget* parent = nullptr);

  void AgregoRegargo(const QVariant& valor) { Q_UNUSED(valor); }
  void AnulacionCompleta(const QVariant& a, const QVariant& b, const QVariant& c, const QVariant& d) {
    Q_UNUSED(a); Q_UNUSED(b); Q_UNUSED(c); Q_UNUSED(d);
  }
  // The serial-port event: the event code is read and nothing is done with it.
  void MSComm1_OnComm(int evento) { Q_UNUSED(evento); }

  QTableWidget* MSFlexGrid1;
  QTableWidget* MSFlexGrid2;
};
