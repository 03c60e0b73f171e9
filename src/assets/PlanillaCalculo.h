#pragma once
// The calculation sheets of the fixed-asset screen without its widgets: the sheet
// file of the last generation and the page on show (the rows of the grid
// MSFlexGrid1, 18 cell texts each, and the header labels of FrmCab). The screen
// shows this model; the sheet generation and the posting read and write the same
// file.
//
//   PlanillaCalculo planilla;
//   planilla.ArchivoPlanillas = ruta;       // set by the generation
//   planilla.CantidadPlanillas = 12;
//   planilla.Cargar_Pagina(QStringLiteral("5"));
//   planilla.Celda(0, PlanillaCalculo::ColCaVc);
//
// Errors follow the program's contract: Cargar_Pagina ("Cargar_Pagina"),
// Grabar_Pagina (no routine name) and VerificaDepreciaciones ("Blanqueando") show
// them in the error box; RecalculaPlanilla hands them to its caller. Each closes the
// file on every way out.
#include "platform/util/Currency.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "assets/RegPlanilla.h"

class ArchivoPlanilla;

class PlanillaCalculo {
 public:
  // Grid columns; 12 to 17 are hidden.
  enum Columna {
    ColEjercicio = 0,            // "Ejercicio Nº"
    ColPeriodos = 1,             // "Periodos Transcurridos"
    ColFechaCierre = 2,          // "F. Oper. de Cierre"
    ColPeriodoCalculo = 3,       // "Periodo de Cálculo"
    ColCosto = 4,                // "Costo del Bien al Inicio"
    ColCoeficiente = 5,          // "Coef."
    ColCaVc = 6,                 // "CA ó VC"
    ColValorRecupero = 7,        // "Valor de Recupero"
    ColPorcentaje = 8,           // "%"
    ColDepEjercicio = 9,         // "Del Ejercicio"
    ColDepAjustada = 10,         // "Ajustadas"
    ColDepAcumulada = 11,        // "Acumuladas"
    ColGrabado = 12,
    ColDifDepAjustada = 13,
    ColTopeado = 14,
    ColValorRecuperoOriginal = 15,
    ColBlanqueado = 16,
    ColIdControl = 17,
  };
  static constexpr int Columnas = 18;

  // A row of the page as the screen shows it.
  struct Fila {
    std::array<QString, Columnas> celdas;
    // Each cell's value as the sheet file holds it, to its full decimals: what the
    // recalculation computes from and the page writes back. The cells show it
    // rounded for reading.
    std::array<QString, Columnas> exactos;
    bool oculta = false;  // shown with height 0: its closing date is blank
  };

  // The header labels of the page, by the names of the screen's labels.
  struct Cabecera {
    QString lblCodigo;
    QString lblID;
    QString lblCta_Identificacion;
    QString lblDepreciacion;
    QString lblDepreciacionAcumulada;
    QString lblPagina;  // the number of the sheet on show
    QString lblPlanilla;
    QString lblDadoDeBaja;
  };

  // --- State that goes with the sheet file ---------------------------------------
  QString ArchivoPlanillas;    // full path of the last generation's file
  int CantidadPlanillas = 0;   // sheet numbers handed out by that generation

  // --- The page on show ------------------------------------------------------------
  // The rows with their texts.
  const QList<Fila>& Filas() const;
  int CantidadFilas() const { return static_cast<int>(filas_.size()); }
  const QString& Celda(int fila, int columna) const;
  // Shown with height 0: its closing date is blank.
  bool FilaOculta(int fila) const { return filas_.at(fila).oculta; }
  // The cell's value to its full decimals.
  const QString& Exacto(int fila, int columna) const;
  // Sets what the cell shows and holds (a typed value is kept as typed).
  void SetCelda(int fila, int columna, const QString& texto);
  const Cabecera& Encabezado() const;
  // The grid's top visible row.
  int FilaSuperior() const { return filaSuperior_; }
  // A row is open (not yet stored) when its saved flag is exactly "0".
  bool FilaAbierta(int fila) const;
  // Back to no file, no rows and blank labels.
  void Limpiar();

  // Shows a sheet: its rows and header from the file, then recalculates it when its
  // last row is open (which writes the page back). The second argument has no effect.
  void Cargar_Pagina(const QString& nroPlanilla, const QString& sinUso = QString());
  // Cargar_Pagina over records at hand instead of the file's (the sheet generation
  // holds every record it built): the sheet's records in file order. The
  // recalculated figures go into those records.
  void CargarRegistros(const QString& nroPlanilla, std::span<RegPlanilla* const> registros);
  // What CargarRegistros leaves in the records of a sheet that is not to be shown,
  // worked out from the records alone, the page untouched: the open rows recomputed
  // with the same figures and texts. False, the records untouched, when the sheet
  // needs the page itself (a field whose reading may raise, a row numbered out of
  // its place, a figure that does not fit an amount): CargarRegistros then loads it.
  static bool CalcularRegistros(std::span<RegPlanilla* const> registros);
  // Every sheet loaded once more as Cargar_Pagina loads it, sheet 1 last (it stays on
  // show), from one reading of the file; the records recalculated are written back
  // in one write.
  void RecargarPlanillas();
  // Recomputes the open rows from `fila` on, from the coefficients (columna 5) or from
  // an edited adjusted cost (columna 6), then writes the page back. False, with a
  // message and nothing changed, when an edited cost cannot give a coefficient.
  bool RecalculaPlanilla(int& fila, int& columna);
  // Writes the computed cells of the page's open rows into their records.
  void Grabar_Pagina(const QString& nroPlanilla);
  // The sheet number of every record of the file just written, in file order (the
  // generation knows them): a page is then read without looking for it.
  void ConocerHojas(std::span<const int> hojas);
  // Caps the open rows whose accumulated depreciation passes the depreciable amount
  // and blanks the open rows after a row at the limit, over the whole file.
  void VerificaDepreciaciones();

  // The commit of an edit of "CA ó VC": the cell takes the typed amount with two
  // decimals and the sheet is recalculated from that row. Refused, cell and file as
  // they were, when the row's initial cost is 0.
  bool CambiarCostoAjustado(int fila, const QString& texto);

  // The text of the refusal of an edit over an initial cost of 0.
  static QString MensajeCostoCero();

 private:
  // The records of a sheet, with their numbers, as a walk of the file from its start
  // finds them: one read when the file's sheet numbers are known and in order,
  // checked against the records that read brings; else the whole file, once.
  std::vector<std::pair<qint64, RegPlanilla>> LeerHoja(ArchivoPlanilla& archivo, double planilla);
  // Writes back, each run of neighbours in one write, the records that changed.
  static void EscribirCambiados(ArchivoPlanilla& archivo, const std::vector<std::pair<qint64, RegPlanilla>>& antes,
                                const std::vector<std::pair<qint64, RegPlanilla>>& despues);
  void AgregarFila(const RegPlanilla& registro);
  // The header from the record, read when first asked for: a generation loads
  // thousands of sheets and shows one.
  void PonerCabecera(const RegPlanilla& registro);
  // The page number the header shows, before the page's records are known.
  void PonerPagina(const QString& nroPlanilla);
  // A page just filled from its records is recalculated when its last row is open,
  // from the last stored row on; true when it was.
  bool RecalcularAlCargar(int ultimaGrabada);
  // RecalculaPlanilla without writing the page back.
  bool Recalcular(int& fila, int& columna);
  // The computed cells of the page's open row that the record holds (by its
  // ordinal) into the record; false when it holds none.
  bool PonerEnRegistro(RegPlanilla& registro) const;
  // What a row starts from: the row before it, or the asset itself for row 0.
  struct Base {
    Currency costoInicial;
    Currency recupero;
  };
  Base BaseDeFila(int fila) const;
  void RecalcularDesdeCoeficientes(int fila);
  void RecalcularDesdeCostoAjustado(int fila);
  void Acumular(int fila);
  // The same two steps over the page's cells or over a sheet's records read without
  // a page, so that both work a row out alike: `Hoja` gives Valor, Inicial,
  // NumeroDeCelda, Poner and CeldaExacta.
  template <class Hoja>
  static void DesdeCoeficientesDe(Hoja& h, int fila);
  template <class Hoja>
  static void AcumularDe(Hoja& h, int fila);
  // An amount of the row, read from its full value.
  Currency Valor(int fila, int columna) const;
  // The number a cell's shown text begins with.
  double NumeroDeCelda(int fila, int columna) const;
  // The number the cell's full value begins with, as an amount.
  Currency Inicial(int fila, int columna) const;
  // Stores a computed value: the cell shows it rounded, the file gets it whole.
  void Poner(int fila, int columna, Currency valor);
  qint64 BlanquearSiguientes(const std::vector<RegPlanilla>& registros,
                             const std::function<void(qint64, const RegPlanilla&)>& escribir, qint64 registro,
                             double planilla);

  // A cell's value as the sheet file holds it, to its full decimals: what the
  // recalculation computes from and the page writes back. An amount of two decimals
  // is held as its number and written out only when its text is asked for: a
  // generation loads and recalculates every sheet, and most of its cells are never
  // shown.
  class Exacta {
   public:
    Exacta() = default;
    explicit Exacta(QString texto) : texto_(std::move(texto)) {}
    // A text as a record field gives it, kept in place (a field's width at most).
    static Exacta Corta(QStringView texto);
    // Formato(valor), with the decimal mark of now.
    static Exacta Monto(Currency valor);
    const QString& Texto() const;
    // Texto without a string of its own where it has none yet; an amount's text is
    // written into `lugar`.
    QStringView Vista(std::array<char16_t, 32>& lugar) const;
    // The amount its text reads as.
    Currency Valor() const;
    // The number its text begins with, as an amount of four decimals.
    Currency Inicial() const;
    // Whether its text, blanks aside, is a number.
    bool EsNumero() const;
    // Its text into a field of the record.
    void Escribir(RegPlanilla& registro, RegPlanilla::Campo campo) const;

   private:
    mutable QString texto_;
    Currency valor_;
    char16_t separador_ = 0;  // not 0: an amount, its text not yet made when texto_ is null
    // A short text held here until a string of it is asked for (kLarga: none).
    static constexpr unsigned char kLarga = 0xFF;
    unsigned char corta_ = kLarga;
    std::array<char16_t, 15> letras_{};
  };
  // A cell's value to its full decimals.
  const Exacta& CeldaExacta(int fila, int columna) const;
  // What a cell shows, when not its exact text.
  enum class Muestra : unsigned char { Exacto, Propia, Coeficiente };
  // A record's cell as a row of the page reads it: its exact value, and the text it
  // shows when not that one (into `celda`, `muestra` saying so).
  static Exacta LeerCelda(const RegPlanilla& registro, size_t k, QString& celda, Muestra& muestra);
  // The columns a row reads as soon as it loads, one bit each: fields whose reading
  // may raise.
  static std::uint32_t LeidasAlCargar(const RegPlanilla& registro);
  // CalcularRegistros for a sheet of plain figures, worked out as numbers; false,
  // the records untouched, for any other.
  // `alCargar`: each record's LeidasAlCargar; `periodos`: each record's elapsed periods.
  static bool CalcularLlano(std::span<RegPlanilla* const> registros, std::span<const std::uint32_t> alCargar,
                            std::span<const double> periodos);
  // CalcularRegistros cell by cell, through the page's own cells and arithmetic.
  class Celdas;
  static bool CalcularCeldas(std::span<RegPlanilla* const> registros, std::span<const std::uint32_t> alCargar);
  // The text a computed coefficient or rate is held as.
  static QString TextoDeTasa(int columna, Currency valor);
  // A row of the page as held: its texts are made when asked for, and its cells are
  // read from its record when first asked for (a generation loads every sheet and
  // reads few cells of most rows), with the decimal mark of the load.
  class Renglon {
   public:
    Renglon() = default;
    Renglon(const RegPlanilla& registro, QChar separador);
    // A cell, read first when still to be read.
    Exacta& exacto(size_t k) const { return Leida(k).exactos_[k]; }
    QString& celda(size_t k) const { return Leida(k).celdas_[k]; }
    Muestra& muestra(size_t k) const { return Leida(k).muestras_[k]; }
    // A cell about to be replaced whole: never read.
    void Reemplazar(size_t k) {
      if (k >= Columnas) throw std::out_of_range("column");
      porLeer_ &= ~(std::uint32_t{1} << k);
    }
    bool oculta = false;

   private:
    const Renglon& Leida(size_t k) const {
      if (k >= Columnas) throw std::out_of_range("column");
      if (porLeer_ & (std::uint32_t{1} << k)) Leer(k);
      return *this;
    }
    void Leer(size_t k) const;

    mutable std::array<Exacta, Columnas> exactos_;
    mutable std::array<QString, Columnas> celdas_;  // the shown texts that differ from the exact ones
    mutable std::array<Muestra, Columnas> muestras_{};
    mutable std::uint32_t porLeer_ = 0;
    RegPlanilla registro_;
    QChar separador_;
  };
  std::vector<Renglon> filas_;
  // Filas() as last made, while no row changed since.
  mutable QList<Fila> vista_;
  mutable bool vistaVigente_ = false;
  mutable Cabecera cabecera_;
  // What the header is still to take: a record's fields with the sheet count of
  // then, and after them a page number.
  struct CabeceraPendiente {
    std::array<char, RegPlanilla::Largo> bytes;
    int cantidad = 0;
  };
  mutable std::optional<CabeceraPendiente> cabeceraPendiente_;
  mutable std::optional<QString> paginaPendiente_;
  int filaSuperior_ = 0;
  // The leading sheet number of each record of the file named `rutaHojas_`, when
  // they ascend; empty when unknown.
  QString rutaHojas_;
  std::vector<double> hojas_;
};
