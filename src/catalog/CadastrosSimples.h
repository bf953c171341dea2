#pragma once
// The four small registers that classify products: groups, units, brands and
// active ingredients. One list with its search and order, one edited row,
// the checks before a save.
#include <QString>
#include <QVariant>
#include <memory>

class TConsulta;
class TDados;

enum class TTipoCadastro { Grupo, Unidade, Marca, Principio };

struct TDefinicaoCadastro {
    QString Tabela;        // fixed names, never typed
    QString Titulo, Subtitulo;
    QString TituloCodigo;  // "Código" or "Sigla"
    bool TemAtivo = false;
    bool CodigoDigitado = false;  // units: the key is the abbreviation the user types
    bool BuscaPorParte = false;   // groups and brands follow the company's PESQUISA_POR_PARTE
    int TamanhoNome = 35;
};
const TDefinicaoCadastro& Definicao(TTipoCadastro tipo);

// The list (CODIGO, DESCRICAO and, for groups and brands, ATIVO) searched by
// the order column: a code equal to the typed whole number (units: beginning
// with the text), or a name beginning with the text (any part of it for
// groups and brands when the company searches by part).
std::unique_ptr<TConsulta> ListarCadastro(TDados& dados, TTipoCadastro tipo, bool porCodigo, bool decrescente,
                                          const QString& texto);

struct TRegistroSimples {
    bool Novo = true;
    QVariant Codigo;  // integer, or the unit's abbreviation
    QString Descricao;
    bool Ativo = true;
};
TRegistroSimples NovoRegistro(TDados& dados, TTipoCadastro tipo);
TRegistroSimples LerRegistro(TDados& dados, TTipoCadastro tipo, const QVariant& codigo);

struct TRecusaCadastro {
    QString Titulo, Mensagem, Campo;  // Campo: "codigo" or "nome"; empty when saved
    bool Vazia() const { return Mensagem.isEmpty(); }
};
// Checks and writes the row (its own commit). Database errors are raised.
TRecusaCadastro GravarRegistro(TDados& dados, TTipoCadastro tipo, TRegistroSimples& r);
