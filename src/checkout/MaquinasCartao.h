#pragma once
// The shop's stand-alone card machines (CARTAO_MAQUINA) and the brands each
// accepts (CARTAO_MAQUINA_BANDEIRA): the register's list, reading and saving
// a machine with its brands, and the active machines the binding of card
// payments offers.
#include "registers/CadastrosFinanceiros.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDados;

// A brand of the card-brand field of the NF-e payment group.
struct TBandeiraCartao {
    const char* Nome;
    const char* Codigo;
};
// The eleven brands in the register's screen order ("Visa" "01" … "Outros" "99").
const QList<TBandeiraCartao>& BandeirasDeCartao();

struct TMaquinaCartao {
    int Codigo = 0;  // 0 while new
    QString Nome, CnpjAdquirente, Instituicao, Modelo, NroSerie, IdTerminal, Obs;
    QString Taxa;    // as typed ("2,5"); empty: none
    bool Ativo = true;
    QStringList Bandeiras;  // codes, in the brand table's order
};

// CODIGO, NOME, INSTITUICAO, ATIVO. Columns: 0 code (equal), 1 name (start,
// or inside with the company's search by part), 2 institution and 3 active
// (order only).
void PrepararListaMaquinas(TConsulta& consulta, const TFiltroCadastro& filtro);
TMaquinaCartao LerMaquina(TDados& dados, int codigo);
// Checks and writes the machine and replaces its brands, in one write. An
// empty name, a fee that is not a percentage (0 to 100) and an acquirer's
// CNPJ that is not valid are refused with nothing written. A new machine
// takes its code from the table's generator; the code is written back.
TRecusa GravarMaquina(TDados& dados, TMaquinaCartao& maquina);
// The brand codes of a machine, in the brand table's order (unknown codes left out).
QStringList BandeirasDaMaquina(TDados& dados, int codigo);
