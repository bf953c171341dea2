/*
 * Each reader hands its SQL, parameters and column mapping to LerUm, whose lambda fills a local
 * struct that is then returned by value. Fields are taken by column position, so a SELECT list and
 * the indexes in its lambda must change together. A missing till falls back to the struct's
 * defaults, while a missing company or sale raises, since nothing can be issued without them.
 */
#include "checkout/LeituraNFCeVenda.h"

#include "platform/base/Excecao.h"

namespace LeituraNFCeVenda {
TTerminal LerTerminal(TConexao& c, const QString& computador) {
    TTerminal t;
    LerUm(c, QStringLiteral("SELECT SERIE, NUMERACAO_INICIAL, USAR_NUMERO_INICIAL, TIPOIMPRESSORA FROM VENDAS_TERMINAIS WHERE NOME = :N"),
          [&](TConsulta& q) { q.Param("N").ComoTexto(computador); },
          [&](TConsulta& q) {
              if (q.Vazia()) return;
              // The "1" set by TTerminal stays when SERIE is blank, and likewise the first number
              // stays 1 when NUMERACAO_INICIAL is 0 or negative.
              if (!q.Campo(0).ComoTexto().trimmed().isEmpty()) t.serie = q.Campo(0).ComoTexto().trimmed();
              if (q.Campo(1).ComoInteiro() > 0) t.numeracaoInicial = q.Campo(1).ComoInteiro();
              t.usarNumeroInicial = q.Campo(2).ComoTexto().trimmed() == QLatin1String("S");
              t.tipoImpressora = q.Campo(3).ComoTexto().trimmed();
          });
    return t;
}

// The LEFT JOIN keeps a company that has no VENDAS_PARAMETROS row, and a null ATIVAR_REFORMA
// counts as on.
TEmpresa LerEmpresa(TConexao& c, int empresa) {
    TEmpresa e;
    LerUm(c, QStringLiteral("SELECT E.CNPJ, E.IE, E.IM, E.RAZAO, E.FANTASIA, E.FONE, E.CEP, E.ENDERECO, E.NUMERO, E.COMPLEMENTO, "
                            "E.BAIRRO, E.ID_CIDADE, E.CIDADE, E.UF, E.ID_UF, E.CRT, E.INFORMAR_GTIN, E.OBSNFCE, "
                            "E.EXIBE_ESTOQUE_FISCAL, P.CLIENTE_PADRAO, P.AMBIENTE, E.ACRESCIMO_TAXA_SERVICO, E.PRODUTO_TAXA_SERVICO, "
                            "COALESCE(E.ATIVAR_REFORMA, TRUE), E.ALIQ_IBS, E.ALIQ_CBS, P.TIPO_APLICATIVO FROM EMPRESA E "
                            "LEFT JOIN VENDAS_PARAMETROS P ON P.EMPRESA = E.CODIGO WHERE E.CODIGO = :E"),
          [&](TConsulta& q) { q.Param("E").ComoInteiro(empresa); },
          [&](TConsulta& q) {
              if (q.Vazia()) throw Excecao(QStringLiteral("Empresa %1 nao encontrada.").arg(empresa));
              auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
              // The texts follow the declaration order of TEmpresa, with OBSNFCE (column 17) last
              // because CRT and INFORMAR_GTIN sit before it. This assignment replaces the whole
              // struct, so it has to come before the single fields below.
              e = {t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9), t(10), t(11), t(12), t(13), t(14), t(17)};
              // A company with no CRT recorded is taken as 3, the normal tax regime.
              e.crt = q.Campo(15).EhNulo() ? 3 : q.Campo(15).ComoInteiro();
              e.informarGtin = t(16) == QLatin1String("S");
              e.estoqueFiscal = t(18) == QLatin1String("S");
              e.clientePadrao = q.Campo(19).ComoInteiro();
              e.ambiente = q.Campo(20).ComoInteiro();
              e.taxaServico = t(21) == QLatin1String("S");
              e.produtoTaxaServico = q.Campo(22).ComoInteiro();
              e.ativarReforma = q.Campo(23).Valor().toBool();
              e.aliqIBS = q.Campo(24).ComoTexto();
              e.aliqCBS = q.Campo(25).ComoTexto();
              e.tipoAplicativo = t(26).toUpper();
          });
    return e;
}

TVenda LerVenda(TConexao& c, int venda) {
    TVenda v;
    LerUm(c, QStringLiteral("SELECT CODIGO, FKEMPRESA, ID_CLIENTE, FK_USUARIO, FK_CAIXA, FK_VENDEDOR, CPF_NOTA, TIPO_DESCONTO, "
                            "OBSERVACOES, SUBTOTAL, DESCONTO, ACRESCIMO, TOTAL, TROCO, DINHEIRO FROM VENDAS_MASTER WHERE CODIGO = :V"),
          [&](TConsulta& q) { q.Param("V").ComoInteiro(venda); },
          [&](TConsulta& q) {
              // Raising here leaves LerUm before its Commit, and the caller gets no half-filled
              // sale.
              if (q.Vazia()) throw Excecao(QStringLiteral("Venda %1 nao encontrada.").arg(venda));
              v.codigo = venda;
              v.empresa = q.Campo(1).ComoInteiro();
              v.cliente = q.Campo(2).ComoInteiro();
              v.usuario = q.Campo(3).ComoInteiro();
              v.caixa = q.Campo(4).ComoInteiro();
              v.vendedor = q.Campo(5).ComoInteiro();
              v.cpf = q.Campo(6).ComoTexto().trimmed();
              v.tipoDesconto = q.Campo(7).ComoTexto();
              v.observacoes = q.Campo(8).ComoTexto();
              // Dec turns a null amount into zero, so the sums made with these need no null check.
              v.subtotal = Dec(q.Campo(9));
              v.desconto = Dec(q.Campo(10));
              v.acrescimo = Dec(q.Campo(11));
              v.total = Dec(q.Campo(12));
              v.troco = Dec(q.Campo(13));
              v.dinheiro = Dec(q.Campo(14));
          });
    return v;
}

// Unlike LerUm, this names no transaction for the query and returns no row count.
void Executar(TConexao& c, const QString& sql, const std::function<void(TConsulta&)>& params) {
    TConsulta q(c, sql);
    params(q);
    q.Executar();
}
}  // namespace LeituraNFCeVenda
