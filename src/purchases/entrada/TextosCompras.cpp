#include "purchases/entrada/TextosCompras.h"

#include "core/dialogs/Dialogo.h"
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

QString TituloGrupoProdutosNovos() { return U("Grupo dos produtos novos"); }
QString NotaCriarGrupo() { return U("Precisa de um grupo que ainda não existe? Use o botão Grupo, à direita."); }
QString TextoItensSemGrupo(int n) {
    return U("%1 %2 sem grupo, e o grupo é obrigatório para cadastrar produto.").arg(n).arg(SingularOuPlural(n, U("item está"), U("itens estão"))) +
           kBranco +
           U("Informe o grupo na coluna Grupo de um item e clique em Cadastrar Todos de novo: o sistema oferece aplicar esse mesmo "
             "grupo aos demais.");
}
QString TextoAplicarGrupo(int n, const QString& grupo) {
    return U("%1 %2 sem grupo.").arg(n).arg(SingularOuPlural(n, U("item continua"), U("itens continuam"))) + kBranco +
           U("Aplicar o grupo \"%1\" — o da linha selecionada — a todos eles?").arg(grupo);
}
QString TituloProdutoJaCadastrado() { return U("Produto já cadastrado"); }
QString TextoProdutosJaExistem() {
    return U("Há itens nesta nota cujo produto já existe no cadastro — mesmo código de barras ou mesma descrição.") + kBranco +
           U("O que você prefere fazer?");
}
QString NotaCodigoDeBarrasRepetido() {
    return U("Cadastrar novos cria produto com código de barras repetido, o que atrapalha a leitura no caixa.");
}
QString NotaCodigoDeBarrasNovo() {
    return U("Respondendo Não, um produto novo é cadastrado com o mesmo código de barras — o que atrapalha a leitura no caixa.");
}
QString TextoVincularAoExistente(const QString& descricao) {
    return U("Vincular \"%1\" ao produto que já existe no cadastro?").arg(descricao.trimmed());
}
QString TituloCadastroDosProdutos() { return U("Cadastro dos produtos da nota"); }
QString TextoResumoCadastro(int r, int l, int p, int g) {
    QString t = U("Produtos cadastrados:\t\t%1").arg(r) + kQuebra + U("Vinculados a produto existente:\t%1").arg(l);
    if (p > 0) t += kQuebra + U("Cadastrados sem preço de venda:\t%1").arg(p);
    if (g > 0)
        t += kBranco + U("%1 %2 cadastrado por não ter grupo informado.").arg(g).arg(SingularOuPlural(g, U("item não foi"), U("itens não foram")));
    return t;
}
QString NotaItensSemGrupo(int g) {
    if (g <= 0) return {};
    return U("Informe o grupo na coluna Grupo de um desses itens e clique em Cadastrar Todos de novo — o sistema oferece aplicar "
             "aos demais.");
}
QString TituloMargemDaNota() { return U("Margem de lucro da nota"); }
QString TextoEmpresaSemMargem() {
    return U("A empresa não tem margem do produto novo (Central de Configurações > Estoque e produtos > Cadastro e compra).");
}
QString TextoInformeMargem() {
    return U("Informe a margem de lucro a aplicar nos produtos desta nota. Ela é perguntada uma vez só e vale para todos os itens.");
}
QString NotaMargemEmBranco() {
    return U("Deixando em branco, os produtos são cadastrados sem preço de venda e você informa depois. Dá para ajustar item a "
             "item na coluna Margem.");
}
QString TituloAplicarATodos() { return U("Aplicar a todos os itens"); }
QString TextoAplicarATodos(const QString& campo, int linhas, const Decimal& valor) {
    const int outros = linhas - 1;
    return U("Aplicar %1 de %2 aos outros %3 %4 da nota?")
        .arg(campo, FormatarValorDigitado(valor.Arredondado(2)) + QLatin1Char('%'))
        .arg(outros)
        .arg(SingularOuPlural(outros, U("item"), U("itens")));
}
QString NotaSoEstaLinha() { return U("Respondendo Não, o valor vale só para a linha em que você está."); }
QString TituloAjusteDescricao(bool repetido) {
    return repetido ? U("Novas sugestões para a descrição") : U("Ajustar a descrição dos produtos");
}
QString TextoAjusteDescricao(int n, int x, bool repetido) {
    QString t;
    if (repetido) {
        t = U("Você informou o fator de multiplicação depois da importação. Com isso %1 %2 a entrar por unidade — e o nome %3 "
              "ainda traz a embalagem do fornecedor.")
                .arg(n)
                .arg(SingularOuPlural(n, U("produto passou"), U("produtos passaram")), SingularOuPlural(n, U("dele"), U("deles"))) +
            kBranco +
            U("Na primeira verificação eles não apareceram: naquele momento entravam como caixa, e ali a marcação descrevia mesmo o "
              "que estava sendo comprado.") +
            kBranco + U("Deseja ajustar estes também?");
        return t;
    }
    t = U("%1 %2 a embalagem do fornecedor no nome — CX/0020/UN, FD/0015/UN, 12X1.")
            .arg(n)
            .arg(SingularOuPlural(n, U("produto traz"), U("produtos trazem"))) +
        kBranco + U("Como você vende por unidade, esse nome sai no cupom do seu cliente e dá a entender que ele levou a caixa inteira.");
    if (x > 0)
        t += kBranco + U("Atenção: %1 %2 marcado%3 com ★ já %4 no seu cadastro. O nome %5 ainda é exatamente o texto que o fornecedor "
                         "mandou — ninguém tinha ajustado. Produto que você já renomeou não aparece nesta lista.")
                           .arg(x)
                           .arg(SingularOuPlural(x, U("item"), U("itens")), SingularOuPlural(x, QString(), U("s")),
                                SingularOuPlural(x, U("existe"), U("existem")), SingularOuPlural(x, U("dele"), U("deles")));
    return t + kBranco + U("Deseja tirar essa marcação do nome?");
}
QString NotaAjusteDescricao(int x) {
    QString t = U("O tamanho do produto é preservado (20X40G vira 40G), e a descrição original do fornecedor continua guardada na nota.");
    if (x > 0) t += U(" O ★ marca produto que já existe no cadastro.");
    return t;
}
}  // namespace TextosCompras
