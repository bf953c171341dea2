#include "schema/localcopy/PoliticaLocal.h"

#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Conexao.h"

#include <QRegularExpression>
#include <atomic>

namespace {
using D = TDestinoLocal;
using C = TChaveServidor;

TPoliticaTabela Faixa(const char* nome, int faixa, const char* gerador = nullptr) {
    return {QLatin1String(nome), D::dlSobe, faixa, gerador ? C::csGerador : C::csNumerador,
            gerador ? QLatin1String(gerador) : QString()};
}
void Sem(QList<TPoliticaTabela>& lista, D destino, std::initializer_list<const char*> nomes) {
    for (const char* n : nomes) lista.append({QLatin1String(n), destino, 0, C::csNenhuma, {}});
}

QList<TPoliticaTabela> ListaDoCaixa() {
    QList<TPoliticaTabela> l = {
        Faixa("VENDAS_MASTER", 1),
        Faixa("VENDAS_DETALHE", 2, "GEN_VENDAS_DETALHE_ID"),
        Faixa("VENDAS_FPG", 3),
        Faixa("VENDAS_COMPOSICAO", 4),
        Faixa("CONTAS_MOVIMENTO", 5, "GEN_CONTAS_MOVIMENTO_ID"),
        Faixa("CAIXA", 6),
        Faixa("CRECEBER", 7),
        Faixa("PESSOA_CONTA", 8),
        Faixa("CLIENTE_CREDITO", 9),
        Faixa("PIX", 10),
        Faixa("AUDITORIA_PDV", 11, "GEN_AUDITORIA_PDV"),
        Faixa("AUDITORIA_PDV_ITEM", 12, "GEN_AUDITORIA_PDV_ITEM"),
        Faixa("NFCE_MASTER", 13, "GEN_NFCE_MASTER"),
        Faixa("NFCE_DETALHE", 14, "GEN_NFCE_DETALHE"),
        Faixa("LOG_NFCE", 15, "GEN_LOG_NFCE"),
        Faixa("NFCE_NUMERO_PENDENTE", 16, "GEN_NFCE_NUMERO_PENDENTE"),
        Faixa("RESUMO_CAIXA", 17),
        Faixa("MENSAGEM_ZAP", 18),
        Faixa("SYNC_FECHAMENTO_LOCAL", 19, "GEN_SYNC_FECHAMENTO_LOCAL"),
        Faixa("NFE_MASTER", 20, "GEN_NFE_MASTER"),
        Faixa("NFE_DETALHE", 21, "GEN_NFE_DETALHE"),
        Faixa("NFE_FATURA", 22, "GEN_NFE_FATURA"),
        Faixa("NFE_REFERENCIA", 23, "GEN_NFE_REFERENCIA"),
        Faixa("NFE_CARTA", 24, "GEN_NFE_CARTA"),
        Faixa("NFE_NUMERO_PENDENTE", 25, "GEN_NFE_NUMERO_PENDENTE"),
        Faixa("NFE_NUMERO_RESERVADO", 26, "GEN_NFE_NUMERO_RESERVADO"),
    };
    l[16].Destino = D::dlSoLocal;  // RESUMO_CAIXA stays on the copy
    Sem(l, D::dlSoma, {"PRODUTO", "PRODUTO_GRADE", "ESTOQUE_LOTE"});
    Sem(l, D::dlMaximo, {"CONTADOR_FISCAL"});
    Sem(l, D::dlToma, {"PRE_VENDA_MASTER", "ORCAMENTO", "MESAS", "CONTAS"});
    Sem(l, D::dlDerivada, {"PRODUTO_SERIAL"});
    Sem(l, D::dlSoLocal, {"VENDAS_TERMINAIS", "VENDAS_PARAMETROS", "TELAS", "PEMISSOES", "USUARIOS", "EMPRESA", "CONFIG",
                          "SCHEMA_MIGRACAO_LOCK", "SYNC_TERMINAL", "SYNC_NO"});
    return l;
}

QList<TPoliticaTabela> ListaDoRemoto() {
    QList<TPoliticaTabela> l;
    Sem(l, D::dlUltimo, {"ORCAMENTO", "ORCAMENTO_ITEM", "PRODUTO", "PRODUTO_GRADE", "ESTOQUE_LOTE", "PRODUTO_COMPOSICAO",
                         "TABELA_PRECO_PROD_DETALHE", "TABELA_PRECO", "PROMOCOES", "PROMOCAO_PRODUTOS", "ACERTA_ESTOQUE",
                         "MARCA", "UNIDADE", "PESSOA", "COMPRA", "COMPRA_ITENS", "CPAGAR", "CAIXA", "XMLPRODUTO"});
    l.append(Faixa("MENSAGEM_ZAP", 18));
    Sem(l, D::dlSoLocal, {"PROD_ULTIMOS_PRECOS", "VENDAS_TERMINAIS", "VENDAS_PARAMETROS", "TELAS", "PEMISSOES", "USUARIOS",
                          "EMPRESA", "CONFIG", "SCHEMA_MIGRACAO_LOCK", "SYNC_TERMINAL", "SYNC_NO", "GRID_COLUNA_CONFIG",
                          "MENU_FAVORITO", "NOTIFICACAO_CONFIG", "CURVA_ABC", "XML_MASTER", "XML_DETAIL", "XML_DUPLICATA"});
    return l;
}

const QList<TPoliticaTabela>& Caixa() {
    static const QList<TPoliticaTabela> l = ListaDoCaixa();
    return l;
}
const QList<TPoliticaTabela>& Remoto() {
    static const QList<TPoliticaTabela> l = ListaDoRemoto();
    return l;
}
// Set once per run before any numbering; atomic so a reader on another thread sees a whole pointer.
std::atomic<const QList<TPoliticaTabela>*> g_atual{nullptr};

struct TChaveReservada {
    const char* Tabela;
    const char* Campo;
    const char* Descricao;
};
const TChaveReservada kChaves[] = {
    {"ORCAMENTO", "CODIGO", "orçamento"},
    {"ORCAMENTO_ITEM", "CODIGO", "item de orçamento"},
    {"PRODUTO", "CODIGO", "produto"},
    {"PRODUTO_GRADE", "CODIGO", "grade de produto"},
    {"ESTOQUE_LOTE", "CODIGO", "lote de produto"},
    {"TABELA_PRECO_PROD_DETALHE", "CODIGO", "preço de tabela"},
    {"ACERTA_ESTOQUE", "CODIGO", "movimento de estoque"},
    {"PESSOA", "CODIGO", "cadastro de pessoa"},
    {"MARCA", "CODIGO", "marca"},
    {"COMPRA", "ID", "compra"},
    {"COMPRA_ITENS", "ID", "item de compra"},
    {"CPAGAR", "CODIGO", "conta a pagar"},
    {"CAIXA", "CODIGO", "lançamento de caixa"},
    {"TABELA_PRECO", "CODIGO", "tabela de preço"},
    {"PROMOCOES", "CODIGO", "promoção"},
};

// A name that is safe to quote as an identifier (only letters, digits, _ and $).
QString Identificador(const QString& nome) {
    static const QRegularExpression valido(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    const QString n = nome.trimmed().toUpper();
    if (!valido.match(n).hasMatch()) throw Excecao(QStringLiteral("Nome de tabela ou campo invalido: ") + nome);
    return '"' + n + '"';
}
}

void DefinirPapelLocal(const QString& papel) {
    g_atual = papel.trimmed().toUpper() == QLatin1String("Q") ? &Remoto() : &Caixa();
}

const QList<TPoliticaTabela>& ListaLocalAtual() {
    const QList<TPoliticaTabela>* l = g_atual.load();
    return l ? *l : Caixa();
}

int IndiceDaTabelaLocal(const QString& nome) {
    const QList<TPoliticaTabela>& l = ListaLocalAtual();
    const QString n = nome.trimmed();
    for (int i = 0; i < l.size(); ++i)
        if (l[i].Nome.compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int IndiceDaChaveServidor(const QString& tabela, const QString& campo) {
    const QString t = tabela.trimmed(), c = campo.trimmed();
    for (int i = 0; i < int(std::size(kChaves)); ++i)
        if (t.compare(QLatin1String(kChaves[i].Tabela), Qt::CaseInsensitive) == 0 &&
            c.compare(QLatin1String(kChaves[i].Campo), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString DescricaoDaChaveServidor(int indice) {
    if (indice < 0 || indice >= int(std::size(kChaves))) return {};
    return QString::fromUtf8(kChaves[indice].Descricao);
}

qint64 MaiorChaveDoServidor(TConexao& conexao, TTransacao* transacao, const QString& tabela, const QString& campo) {
    TConsulta existe(conexao, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'SYNC_RESERVA'"),
                     transacao);
    existe.Abrir();
    const int i = IndiceDaChaveServidor(tabela, campo);
    QString sql;
    if (existe.Campo(0).ComoInt64() > 0 && i >= 0) {
        // Names from the fixed list only.
        const QString t = Identificador(QLatin1String(kChaves[i].Tabela)), c = Identificador(QLatin1String(kChaves[i].Campo));
        sql = QStringLiteral("select maxvalue(coalesce((select max(%1) from %2 where %1 < 2000000000), 0), "
                             "coalesce((select max(FIM) from SYNC_RESERVA where TABELA = :T), 0)) from RDB$DATABASE")
                  .arg(c, t);
    } else {
        sql = QStringLiteral("select max(%1) from %2").arg(Identificador(campo), Identificador(tabela));
    }
    TConsulta q(conexao, sql, transacao);
    if (sql.contains(QLatin1String(":T"))) q.Param(QStringLiteral("T")).ComoTexto(tabela.trimmed().toUpper());
    q.Abrir();
    return q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInt64();
}

QString PerfilDoPapel(const QString& papel) {
    return papel.trimmed().toUpper() == QLatin1String("Q") ? QStringLiteral("QUINTAVERA") : QStringLiteral("CAIXA");
}

void InstalarPoliticaDeNumeracao(TConexao& conexao, TTransacao* transacao) {
    TPoliticaNumeracaoLocal& p = PoliticaNumeracaoLocal();
    p.TabelaDaCopia = [](const QString& tabela) -> std::optional<TTabelaLocal> {
        const int i = IndiceDaTabelaLocal(tabela);
        if (i < 0) return std::nullopt;
        return ListaLocalAtual()[i].ParaNumeracao();
    };
    p.ChaveDoServidor = [](const QString& tabela, const QString& campo) { return IndiceDaChaveServidor(tabela, campo) >= 0; };
    p.MaiorChaveDoServidor = [&conexao, transacao](const QString& tabela, const QString& campo) {
        return MaiorChaveDoServidor(conexao, transacao, tabela, campo);
    };
}
