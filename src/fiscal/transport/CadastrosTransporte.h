#pragma once
// The rules of the transport registers: the checks of a sender or recipient
// before it is saved, its save (keys from generators), and the tractor
// search by plate.
#include <QString>
#include <QStringList>
#include <optional>

class TConexao;

struct TParteCadastro {
    int Codigo = 0;   // 0: a new row
    QString Nome, Endereco, Numero, Bairro, Cidade, CEP, UF, Pessoa, CNPJ, IE, Fone, Contribuinte;
    int IdCidade = 0;
};

struct TRecusaCadastro {
    QString mensagem, campo;
};

// The first check that fails (in the register's order), or nothing. The
// sender checks every legal entity's IE, the empty one included; the
// recipient only a typed one.
std::optional<TRecusaCadastro> ConferirParte(const TParteCadastro& p, bool remetente);
// Saves a sender (CTE_REMETENTE) or recipient (CTE_DESTINATARIO); raises
// Excecao with the check's message. The row's code.
int GravarParte(TConexao& conexao, TParteCadastro p, bool remetente, int empresa, int usuario);
// Tractor plates starting with the typed text (letters and digits; a
// hyphen or blanks ignored), in order.
QStringList BuscarPlacas(TConexao& conexao, const QString& texto);
