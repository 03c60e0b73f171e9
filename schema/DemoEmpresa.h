#pragma once
// The demo company of a new embedded database: configuration, a chart of accounts
// over the six code levels, the fiscal year, voucher types, a user with rights to
// this program, a year of journal entries, one Velmar definition, fixed assets over
// four fiscal years and the subledgers of the sales and purchases VAT books, so that a
// first run shows real work.
#include <QString>

class QSqlDatabase;

namespace ado {
class Connection;
}

namespace DemoEmpresa {

inline constexpr int kAnio = 2025;
inline constexpr const char* kUsuario = "ADMIN";         // administrator, no password
inline constexpr const char* kCodigoVelmar = "FF2025";
inline constexpr const char* kNombreVelmar = "Flujo de Fondos 2025";
inline constexpr const char* kNombreEmpresa = "Velmar Demo S.A.";
inline constexpr unsigned kSemilla = 20250101u;
inline constexpr int kLineasDiario = 3000;              // besides the opening entry

// Account codes the demo journal and definition use (digits 1-1-2-2-2-3).
namespace cuentas {
inline constexpr const char* CajaCentral = "11010101001";
inline constexpr const char* CajaChica = "11010101002";
inline constexpr const char* BancoNacion = "11010201001";
inline constexpr const char* BancoProvincia = "11010201002";
inline constexpr const char* Deudores = "11020101001";
inline constexpr const char* IvaCredito = "11030101001";
inline constexpr const char* Rodados = "12010101001";
inline constexpr const char* Muebles = "12010201001";
inline constexpr const char* Proveedores = "21010101001";
inline constexpr const char* IvaDebito = "21020101001";
inline constexpr const char* IngresosBrutos = "21020201001";
inline constexpr const char* Capital = "31010101001";
inline constexpr const char* Ventas = "41010101001";
inline constexpr const char* Intereses = "41020101001";
inline constexpr const char* Compras = "51010101001";
inline constexpr const char* Sueldos = "52010101001";
inline constexpr const char* Alquileres = "52010201001";
inline constexpr const char* Servicios = "52010301001";
inline constexpr const char* Publicidad = "52020101001";
inline constexpr const char* GastosBancarios = "52030101001";
inline constexpr const char* ImpuestoDebitos = "52030201001";
inline constexpr const char* AmortAcumRodados = "12010101901";
inline constexpr const char* AmortAcumMuebles = "12010201901";
inline constexpr const char* AmortRodados = "52040101001";
inline constexpr const char* AmortMuebles = "52040101002";
inline constexpr const char* Rei = "41030101001";
}  // namespace cuentas

// The subledgers of the two VAT books, which vouchers imported through a mask go to.
inline constexpr const char* kSubdiarioVentas = "VEN";
inline constexpr const char* kSubdiarioCompras = "COM";

// Every row of the demo company, written in the caller's open transaction.
void Contenido(QSqlDatabase& db);
// Loads the whole demo company inside a transaction of the connection.
void Cargar(ado::Connection& cn);

}  // namespace DemoEmpresa
