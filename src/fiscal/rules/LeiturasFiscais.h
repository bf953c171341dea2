#pragma once
// What the items of one document read of their products, kept for that
// document alone: the products' tax rows (the fuel group's columns only for
// the fuel products, read after the rest) and IBS/CBS classes read together
// (each product's row with the candidates for its class in one statement, a
// few products to it, then the candidates' classes checked once for the whole
// note, as the routine resolving one product would take them), before the
// items are built, and a product that the note sells on several
// lines read once; so are the rates every item of the document shares. The caller makes one for
// each document it builds, so the next document reads the products afresh.
#include "fiscal/rules/GrupoIBSCBS.h"
#include "fiscal/rules/ItemFiscal.h"
#include "platform/db/Consulta.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class TLeiturasFiscais {
public:
    // Products per statement of Carregar.
    static constexpr int kPorLeitura = 10;
    // Reads the rows (and, when the document carries IBS/CBS, the classes) of
    // the items' products not read yet.
    void Carregar(const TContextoEmissao& C, const std::vector<TItemFiscalEntrada>& itens);
    // The product's row and class, read now when Carregar did not.
    const TProdutoFiscalInfo& Produto(TConexao& conexao, int produto);
    const TReformaInfo& Reforma(TConexao& conexao, int produto, TModeloItem modelo);
    // The IBS and CBS rates of the document's settings texts, read once: the
    // texts come from the document's context, the same for all its items; a
    // text that differs from the one read is read again.
    void Aliquotas(const QString& textoIBS, const QString& textoCBS, Decimal& ibs, Decimal& cbs);
    // The ICMS rate of the table for a pair of states, read once per pair.
    const Decimal& AliquotaICMS(TConexao& conexao, const QString& ufOrigem, const QString& ufDestino);

private:
    // The candidates for a product's class, in the order they are tried:
    // the operation type's for the product, the product's own (empty: none),
    // the rules' (by their code).
    struct TCandidatas {
        QString operacaoProduto, produto;
        std::optional<QString> ncm, regra;  // the product's, without blanks at their ends
        std::vector<std::pair<int, QString>> regras;
    };
    // A generic rule of an NCM/NBS code: its rule of products (without the
    // blanks at its end) and class (without blanks at its ends).
    struct TRegraLida {
        int codigo = 0;
        std::optional<QString> regra, classe;
    };
    // The candidates' rules, read once for every code of the note's products.
    void LerRegras(TConexao& conexao, std::map<int, TCandidatas>& candidatas);
    // A class as the routine that checks it answered and, when it accepted
    // it, the record of a product that takes it (made once for every product
    // of the note that takes it).
    struct TClasseLida {
        bool aceita = false;
        TReformaInfo info;
    };
    struct TClassesLidas {
        std::optional<std::pair<QString, TClasseLida>> operacao;  // the operation type's own class
        std::map<QString, TClasseLida> classes;
        TReformaInfo nenhuma;  // the record of a product no class was accepted for
        // The product's record from the first class accepted.
        void Resolver(const TCandidatas& candidatas, TReformaInfo& info) const;
    };
    // Whether the note's operation type has a class for some product: when
    // not, no product's row looks one up.
    static bool OperacaoPorProduto(TConexao& conexao);
    // The query of the products' rows run for the slice (`sql`, the statement
    // of the slice's size): the products, with
    // their candidate classes for the model when there is one. The fuel
    // products it read new are added to `combustiveis`.
    void CarregarFatia(TConsulta& q, const QString& sql, const std::vector<int>& fatia, std::optional<TModeloItem> modelo,
                       std::map<int, TCandidatas>& candidatas, std::vector<int>& combustiveis);
    // The query of the fuel group's columns run for a slice of those fuel
    // products (none in most notes).
    void CarregarCombustiveis(TConsulta& q, const std::vector<int>& fatia);
    // The candidates' classes checked, then each product's record.
    void ResolverClasses(TConexao& conexao, TModeloItem modelo, std::map<int, TCandidatas>& candidatas);
    void LerClasses(TConexao& conexao, TModeloItem modelo, const std::vector<QString>& fatia, TClassesLidas& lidas);
    std::unordered_map<int, TProdutoFiscalInfo> m_produtos;
    std::map<std::pair<int, TModeloItem>, TReformaInfo> m_reformas;
    struct TAliquotasLidas {
        QString textoIBS, textoCBS;
        Decimal ibs, cbs;
    };
    std::optional<TAliquotasLidas> m_aliquotas;
    std::map<std::pair<QString, QString>, Decimal> m_icms;
};

// The item's product row and class: the document's reads' own record when
// its context keeps them (no copy at every item), else `lido`, read now.
const TProdutoFiscalInfo& ProdutoFiscalDoItem(const TContextoEmissao& C, int produto, TProdutoFiscalInfo& lido);
const TReformaInfo& ReformaDoItem(const TContextoEmissao& C, int produto, TReformaInfo& lido);
// The IBS and CBS rates of the context's texts (LerAliquotasIBSCBS), from the
// document's reads when its context keeps them.
void AliquotasDoItem(const TContextoEmissao& C, Decimal& ibs, Decimal& cbs);
// The ICMS rate of the table for the pair of states (BuscaIcms), from the
// document's reads when its context keeps them.
Decimal AliquotaICMSDoItem(const TContextoEmissao& C, const QString& ufOrigem, const QString& ufDestino);
