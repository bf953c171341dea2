#pragma once
// The banks this engine knows: the charging type's name as the configuration
// stores it, the bank number, the name printed on files and slips, the free
// field of the bar code and the nosso número as printed.
#include <QList>
#include <QString>

namespace boleto {

struct TBancoConhecido {
    QString TipoCobranca;  // "cobBancoInter", …
    int Numero = 0;
    QString Nome;          // as in the CNAB header
    bool DesenhaBoleto = false;  // the engine builds its free field
};
// Every type the engine accepts, in the configuration screen's order.
const QList<TBancoConhecido>& BancosConhecidos();
// The type by name (trimmed, case ignored); null when unknown.
const TBancoConhecido* BancoPorTipo(const QString& tipoCobranca);
const TBancoConhecido* BancoPorNumero(int numero);

// Every charging type a configuration may name, in the order the charging
// window lists them (wider than the banks above: the others are shown and
// refused when saved). How the bank takes a boleto's registration: only by
// file, by file or its web interface, or only by the web interface.
enum class TAcessoCobranca { Cnab, CnabEApi, SoApi };
struct TTipoCobranca {
    const char* Nome;       // "cobBancoInter", …
    int Numero;             // the bank's official number, 0 when it has none
    const char* NomeBanco;
    TAcessoCobranca Acesso;
};
const QList<TTipoCobranca>& TiposDeCobranca();
// The type by name (trimmed, case ignored); null when unknown.
const TTipoCobranca* TipoDeCobranca(const QString& nome);

// The beneficiary's account as the bank knows it.
struct TContaBoleto {
    int Banco = 0;
    QString Agencia, AgenciaDigito, Conta, ContaDigito, Convenio, CodigoCedente, Carteira, Modalidade;
};

// The 25-digit free field of the bar code for `nossoNumero` (digits only).
// Raises for a bank whose slip the engine does not draw, or fields that do
// not fit the bank's layout.
QString CampoLivre(const TContaBoleto& conta, const QString& nossoNumero);
// The free field of a boleto the bank registered and numbered, as the bank
// lays it out for the account (Banco Inter, C6 Bank; the others as above):
// what its bar code must carry for the slip to be the registered one.
QString CampoLivreRegistrado(const TContaBoleto& conta, const QString& nossoNumero);
// The nosso número as printed on the slip (with its check digit where the
// bank has one).
QString NossoNumeroImpresso(const TContaBoleto& conta, const QString& nossoNumero);

}  // namespace boleto
