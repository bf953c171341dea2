#pragma once
// The rules of the transport registers: the checks of a sender, recipient,
// taker or vehicle before it is saved, their saves (keys from generators),
// the register screens' lists, and the tractor search by plate.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

class TConexao;
class TConsulta;
struct TFiltroCadastro;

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

// ---- the register screens' lists, reads and the taker and vehicle saves
// Columns: 0 CODIGO (codes whose digits begin with the text), 1 RAZAO. Every company's takers.
void PrepararListaTomadores(TConsulta& consulta, const TFiltroCadastro& filtro);
// Columns: 0 PLACA (plates beginning with the text, a hyphen ignored), 1 DESCRICAO, 2 RENAVAM, 3 RNTC.
void PrepararListaVeiculos(TConsulta& consulta, const TFiltroCadastro& filtro);
// The company's senders or recipients. Columns: 0 CODIGO (equal), 1 NOME
// (the start; a recipient also inside the name when the company searches by part).
void PrepararListaPartes(TConsulta& consulta, const TFiltroCadastro& filtro, bool remetente, int empresa);
TParteCadastro LerParte(TConexao& conexao, int codigo, bool remetente);

struct TTomadorCadastro {
    int Codigo = 0;  // 0: a new row
    QString Razao, Fantasia, Endereco, Numero, Bairro, Municipio, UF, CEP, Tipo, CNPJ, IE;
    int CodMun = 0;
};
// A new taker: "JURÍDICA", the company's city, state and postal code.
TTomadorCadastro NovoTomador(TConexao& conexao, int empresa);
TTomadorCadastro LerTomador(TConexao& conexao, int codigo);
std::optional<TRecusaCadastro> ConferirTomador(const TTomadorCadastro& t);
// Raises Excecao with the check's message. The row's code.
int GravarTomador(TConexao& conexao, const TTomadorCadastro& t, int empresa);

struct TVeiculoCadastro {
    QString Placa, Descricao, Municipio, UF, Renavam, Rntc;
    int Tipo = 0, Carroceria = 0;
    bool Ativo = true;
    QString Tara, Peso;  // kg as typed ("1.234,500" or "1234.5"); empty is 0
};
TVeiculoCadastro LerVeiculo(TConexao& conexao, const QString& placa);
std::optional<TRecusaCadastro> ConferirVeiculo(const TVeiculoCadastro& v);
// `novo`: a plate already registered is refused. Raises Excecao with the check's message.
void GravarVeiculo(TConexao& conexao, const TVeiculoCadastro& v, bool novo);
// The vehicle types (VEICULO_TIPO) or body types (VEICULO_CARROCERIA) by description.
QList<QPair<int, QString>> TiposDeVeiculo(TConexao& conexao, bool carroceria);
