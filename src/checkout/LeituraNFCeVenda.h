#pragma once
// What the files of TEmissaoNFCeVenda share: the log areas and the rows read
// from the database (this computer's till, the company, the sale and its
// note), each on a read-only transaction of its own. Other checkout code
// that needs the same rows (the NF-e import, the SAT console, the PIX
// receipts) reads them here rather than again.
#include "checkout/EmissaoNFCeVenda.h"
#include "platform/base/Decimal.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QString>
#include <functional>

namespace LeituraNFCeVenda {
inline const QString kFiscal = QStringLiteral("Fiscal");
inline const QString kFechamento = QStringLiteral("Fechamento");

inline Decimal Dec(const TCampo& c) { return c.EhNulo() ? Decimal() : c.ComoDecimal(); }

// One row of a query, read on a read-only transaction of its own.
template <class F> void LerUm(TConexao& c, const QString& sql, const std::function<void(TConsulta&)>& params, F&& ler) {
    TTransacao tr(c, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(c, sql, &tr);
    params(q);
    q.Abrir();
    ler(q);
    tr.Commit();
}

struct TTerminal {
    QString serie = QStringLiteral("1"), tipoImpressora;
    int numeracaoInicial = 1;
    bool usarNumeroInicial = false;
};
TTerminal LerTerminal(TConexao& c, const QString& computador);

struct TEmpresa {
    QString cnpj, ie, im, razao, fantasia, fone, cep, endereco, numero, complemento, bairro, idCidade, cidade, uf, idUf,
        obs;
    int crt = 3;
    bool informarGtin = false, estoqueFiscal = false;
    int clientePadrao = 0, ambiente = 1;
    // The service fee as an item and the tax reform's groups.
    bool taxaServico = false, ativarReforma = false;
    int produtoTaxaServico = 0;
    QString aliqIBS, aliqCBS;
    // "N" NFC-e, "S" SAT, "M" MF-e: the counter sale's document.
    QString tipoAplicativo;
    // The SAT and MF-e coupons are model 59.
    bool CupomSAT() const { return tipoAplicativo == QLatin1String("S") || tipoAplicativo == QLatin1String("M"); }
};
TEmpresa LerEmpresa(TConexao& c, int empresa);

// Whole fiscal record of the sale at once: what both the record and the
// document need from VENDAS_MASTER.
struct TVenda {
    int codigo = 0, empresa = 0, cliente = 0, usuario = 0, caixa = 0, vendedor = 0;
    QString cpf, tipoDesconto, observacoes;
    Decimal subtotal, desconto, acrescimo, total, troco, dinheiro;
};
TVenda LerVenda(TConexao& c, int venda);

void Executar(TConexao& c, const QString& sql, const std::function<void(TConsulta&)>& params);
}  // namespace LeituraNFCeVenda

struct TEmissaoNFCeVenda::TNotaLida {
    int codigo = 0, numero = 0;
    QString serie, chave, xml, situacao, cnf;
    Decimal total, troco;
};
