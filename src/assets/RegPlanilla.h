#pragma once
// One row of a calculation sheet as the sheet file holds it: 305 bytes of fixed-width
// text fields, one byte per character (Windows-1252), left-aligned and blank-padded,
// ending in CR LF, so the file also reads as lines of 303 characters.
#include "platform/util/Currency.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <utility>

class RegPlanilla {
 public:
  static constexpr int Largo = 305;

  enum Campo {
    NroPlanilla,
    PeriodosTranscurridos,
    Codigo,
    ID,
    Cuenta_Contable,
    Cuenta_Ejercicio,
    Cuenta_Acumulada,
    Cant_Meses,
    Ejercicio,
    Periodo,
    Fecha_Compra,
    FECHA_CIERRE,
    COSTO,
    Importe,
    Vida_Util,
    COEFICIENTE,
    CA_VC,
    Valor_Recupero,
    Valor_RecuperoOriginal,
    PORCENTAJE_DEP,
    DEP_EJERCICIO,
    DEP_AJUSTADA,
    DEP_ACUMULADA,
    DIF_DEP_AJUSTADA,
    Grabado,
    DadoDeBaja,
    Topeado,
    Blanqueado,
    IDCONTROL,
    Fecha_Baja,
    FinDeLinea,
  };
  static constexpr int CantidadCampos = FinDeLinea + 1;

  struct DefinicionCampo {
    const char* nombre;
    int desde;  // offset of its first byte in the record
    int ancho;
  };
  static const std::array<DefinicionCampo, CantidadCampos>& Campos();
  static const DefinicionCampo& Definicion(Campo campo) { return Campos()[campo]; }

  // A record with every field blank and its CR LF.
  RegPlanilla();
  // A record as read from the file; a short buffer is blank-filled to the length.
  static RegPlanilla DesdeBytes(QByteArrayView bytes);
  // A record read in place from bytes that outlive it unchanged (a whole file read
  // at once): no copy of its own until something is assigned to it.
  static RegPlanilla Sobre(QByteArrayView bytes);

  // The field as stored, blanks included.
  QString Texto(Campo campo) const;
  // The field without surrounding blanks.
  QString Recortado(Campo campo) const;
  // Room for the widest field's characters.
  using Lugar = std::array<char16_t, 15>;
  // Texto and Recortado without a string of their own: the field decoded into
  // `lugar`, which the view reads from. The readers of the file parse a dozen fields
  // of every record, thousands of records a run.
  QStringView Vista(Campo campo, Lugar& lugar) const;
  QStringView VistaRecortada(Campo campo, Lugar& lugar) const;
  // The number a field begins with and the field as an amount, read in place (0 when
  // blank or no number), as the sheet's readers take them.
  double NumeroDe(Campo campo) const;
  Currency ImporteDe(Campo campo) const;
  // Stores a text: cut at the field's width or blank-padded to it. A CR, LF or other
  // control character becomes a blank and a character that Windows-1252 cannot hold
  // becomes "?", so a text never spills into its neighbours nor breaks the line.
  void Asignar(Campo campo, QStringView texto);
  // Asignar of a text given as its UTF-8 bytes: printable ASCII, nearly every text a
  // sheet holds, goes in as it is, without a text made.
  void AsignarUtf8(Campo campo, QByteArrayView utf8);
  // AsignarUtf8 of bytes the caller made and knows to be printable ASCII.
  void AsignarAscii(Campo campo, QByteArrayView ascii);
  // Asignar of the number's decimal digits, without a text made.
  void AsignarNumero(Campo campo, long long numero);
  // The field as another record holds it.
  void Copiar(Campo campo, const RegPlanilla& otro);
  // Every field as another record holds it, written into this record's own bytes:
  // a record kept to be filled again takes no buffer of its own each time, as a
  // copy would once either of the two was next written.
  void CopiarTodo(const RegPlanilla& otro);
  // The record's line end back to CR LF.
  void PonerFinDeLinea();

  const QByteArray& Bytes() const { return bytes_; }

  // Windows-1252 both ways, one byte per character.
  static QByteArray CodificarAnsi(const QString& texto);
  static QString DecodificarAnsi(const QByteArray& bytes);

 private:
  explicit RegPlanilla(QByteArray bytes) : bytes_(std::move(bytes)) {}

  QByteArray bytes_;
};
