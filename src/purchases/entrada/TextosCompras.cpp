#include "purchases/entrada/TextosCompras.h"

#include "registers/Moeda.h"

namespace TextosCompras {
namespace {
const QString kQuebra = QStringLiteral("\r\n");
const QString kBranco = QStringLiteral("\r\n\r\n");
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

QString FormatarReais(const Decimal& valor) { return QStringLiteral("R$ ") + MoedaComMilhar(valor); }
QString SingularOuPlural(int n, const QString& singular, const QString& plural) { return n == 1 ? singular : plural; }

QString TituloXmlIlegivel() { return U("Não foi possível ler o XML"); }
QString TextoVerifiqueXml() { return U("Verifique se o arquivo é um XML de NF-e modelo 55 válido (procNFe/NFe)."); }
QString TextoArquivoSemNFe() {
    return U("O arquivo selecionado não contém nenhuma NF-e.") + kBranco +
           U("Verifique se é mesmo um XML de NF-e modelo 55 e tente novamente.");
}
QString TituloItensVinculados() { return U("Itens vinculados automaticamente"); }
QString TextoItensVinculados(int b, int d) {
    const QString inicio =
        d <= 0 ? U("%1 item(ns) desta nota foram vinculados a produtos que já existem no cadastro, pelo código de barras.").arg(b)
               : U("%1 item(ns) foram vinculados pelo código de barras e %2 pela descrição.").arg(b).arg(d);
    return inicio + kBranco +
           U("Eles entram com a descrição, o grupo e a unidade do cadastro; o custo vem da nota. Os demais continuam como "
             "itens novos.");
}
QString NotaDesvincular() { return U("Para soltar um vínculo, use o botão Desvincular na linha."); }
QString TituloMesmaDescricao() { return U("Produto com a mesma descrição"); }
QString TextoMesmaDescricao(int n) {
    return U("%1 item(ns) desta nota têm a descrição igual à de um produto já cadastrado, mas o código de barras não bate.")
               .arg(n) +
           kBranco + U("O que você prefere fazer?");
}
QString TituloBonificacaoNaNota() { return U("Esta nota tem bonificação"); }
QString TextoBonificacaoNaNota(int n, const Decimal& v) {
    return U("%1 %2 em bonificação ou brinde, somando %3.").arg(n).arg(SingularOuPlural(n, U("item"), U("itens")), FormatarReais(v)) +
           kBranco +
           U("Essa mercadoria entra no estoque e não é cobrada. Por isso a duplicata da nota soma menos que o total — e está "
             "correta.") +
           kBranco + U("Não ajuste a parcela para o valor da nota: você ficaria devendo ao fornecedor mais do que ele vai cobrar.");
}
QString TituloConversaoEmbalagem() { return U("Conversão de embalagem para unidade"); }
QString TextoConversaoEmbalagem(int e, int s, int f) {
    QString r;
    auto itens = [](int n) { return SingularOuPlural(n, U("item"), U("itens")); };
    if (e > 0) r += U("• %1 %2 com o fator informado na própria nota. Esses são exatos.").arg(e).arg(itens(e)) + kQuebra;
    if (s > 0) r += U("• %1 %2 com fator deduzido da unidade ou da descrição. Confira a coluna Qtd.Unid.").arg(s).arg(itens(s)) + kQuebra;
    if (f > 0)
        r += U("• %1 %2 em embalagem sem fator identificado. Informe a Qtd.Unid. para vender por unidade.").arg(f).arg(itens(f)) +
             kQuebra;
    if (s > 0)
        r += kQuebra + U("Vale conferir antes de finalizar: um fator errado multiplica o estoque e divide o custo unitário, e o "
                         "erro só aparece na conferência, semanas depois.");
    return r;
}
QString TituloDuplicataMenorQueNota() { return U("A duplicata é menor que a nota — e está certa"); }
QString NotaUsarVencimentosDaNota() { return U("Deseja usar os vencimentos da nota?"); }
QString TituloDuplicatasDaNota() { return U("Duplicatas da nota"); }
QString NotaParcelarManualmente() { return U("Respondendo Não, você parcela manualmente."); }
QString TextoDiferencaPorBonificacao(const Decimal& b, const Decimal& d, const Decimal& t) {
    return U("Total da nota:\t") + FormatarReais(t) + kQuebra + U("Duplicatas:\t\t") + FormatarReais(d) + kQuebra +
           U("Diferença:\t\t") + FormatarReais(b) + kBranco +
           U("A diferença é exatamente a bonificação desta nota: mercadoria que entra no estoque sem ser cobrada, mais os "
             "tributos dela, que o fornecedor recolhe e não repassa.") +
           kBranco + U("O valor das duplicatas está correto: é o que o fornecedor vai cobrar.");
}
QString TextoDuplicatasDaNota(int n, const QDate& ultimo, const QDate& primeiro, const Decimal& total) {
    const QString f = QStringLiteral("dd/MM/yyyy");
    const QString inicio = n == 1 ? U("A nota traz 1 duplicata de %1, com vencimento em %2.").arg(FormatarReais(total), primeiro.toString(f))
                                  : U("A nota traz %1 duplicatas somando %2, de %3 a %4.")
                                        .arg(n)
                                        .arg(FormatarReais(total), primeiro.toString(f), ultimo.toString(f));
    return inicio + kBranco + U("Gerar as parcelas com os vencimentos e valores do fornecedor?");
}
QString TextoConferenciaParcelas(const Decimal& b, const Decimal& t, const Decimal& s) {
    QString r = U("Total das parcelas:\t") + FormatarReais(s) + kQuebra + U("Total da nota:\t\t") + FormatarReais(t) + kQuebra +
                U("Diferença:\t\t") + FormatarReais(t - s < Decimal() ? s - t : t - s);
    if (b > Decimal())
        r += kBranco + U("Esta nota tem %1 em bonificação, então as parcelas deveriam somar %2.").arg(FormatarReais(b), FormatarReais(t - b));
    return r;
}
QString NotaAjusteParcelas() { return U("Ajuste as parcelas na grade ou gere de novo com F2."); }
QString TextoParcelasComPagamento(int n) {
    return U("%1 %2 excluída porque já tem pagamento registrado.")
               .arg(n)
               .arg(SingularOuPlural(n, U("parcela não foi"), U("parcelas não foram"))) +
           kBranco + U("Estorne a baixa no contas a pagar antes de refazer o parcelamento.");
}
QString TextoParcelasManuais() {
    return U("Não foi possível gerar as parcelas automaticamente.") + kBranco + U("Informe as parcelas manualmente nesta tela.");
}
QString TituloProdutoSemPreco() { return U("Produto sem preço de venda"); }
QString TextoVinculadoSemPreco(int n) {
    return U("%1 %2 vinculado a um produto que ficará SEM preço de venda.")
               .arg(n)
               .arg(SingularOuPlural(n, U("item está"), U("itens estão"))) +
           kBranco +
           U("Produto com preço zero entra no estoque mas não pode ser vendido no PDV: ele aparece na busca e trava a venda na "
             "hora do caixa.");
}
QString NotaColunaPrVenda() { return U("A coluna Pr.Venda desta tela aceita o preço item a item."); }
QString TextoCustoNaoAtualizado(int n) {
    return U("O custo de %1 %2 pôde ser atualizado.").arg(n).arg(SingularOuPlural(n, U("produto não"), U("produtos não"))) +
           kBranco + U("A compra foi lançada normalmente. Confira o custo desses itens no cadastro de produtos.");
}
QString TextoPrecoNaoAtualizado(int n) {
    return U("O preço de venda de %1 %2 pôde ser atualizado.").arg(n).arg(SingularOuPlural(n, U("produto não"), U("produtos não"))) +
           kBranco + U("A compra foi lançada normalmente. Confira esses itens no cadastro de produtos.");
}
}  // namespace TextosCompras
