// Every statement of the program that filters or orders a table growing with
// the shop's history (sales, sale lines, notes, cash book, receivables, stock
// movements, logs) by a date, the company or a status walks an index made for
// that filter. The statements are read from the program's own source, so a new
// one is checked the day it is written; each is prepared on a database with the
// whole schema and its plan read from the engine. A table read NATURAL, or
// through an index that does not begin with a column the statement filters on,
// costs a shop with years of sales seconds where it cost milliseconds.
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/PlanoDoComando.h"
#include "platform/db/Transacao.h"
#include "support/BancoMigrado.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QStringList kTabelasQueCrescem = {
    QStringLiteral("VENDAS_MASTER"),   QStringLiteral("VENDAS_DETALHE"),    QStringLiteral("VENDAS_FPG"),
    QStringLiteral("NFCE_MASTER"),     QStringLiteral("NFCE_DETALHE"),      QStringLiteral("NFE_MASTER"),
    QStringLiteral("NFE_DETALHE"),     QStringLiteral("CAIXA"),             QStringLiteral("CONTAS_MOVIMENTO"),
    QStringLiteral("CRECEBER"),        QStringLiteral("CRRECEBIMENTO"),     QStringLiteral("PESSOA_CONTA"),
    QStringLiteral("ACERTA_ESTOQUE"),  QStringLiteral("LOG_MASTER"),        QStringLiteral("LOG_NFCE"),
    QStringLiteral("AUDITORIA_PDV"),   QStringLiteral("AUDITORIA_PDV_ITEM"), QStringLiteral("SYNC_LOG"),
    // Not history, but read by the till at every item it enters.
    QStringLiteral("EMBALAGEM"),
};

// Tables read at every item the till enters: whatever a statement compares
// there, it goes through an index.
const QStringList kLidasACadaItem = {QStringLiteral("EMBALAGEM")};

struct TComandoDoCodigo {
    QString origem;  // file:line
    QString sql;
};

QString DesfazerEscapes(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            r += s[i];
            continue;
        }
        const QChar c = s[++i];
        r += c == 'n' ? QChar('\n') : c == 't' ? QChar('\t') : c;
    }
    return r;
}

// The string literals of a C++ source, literals separated only by blanks
// joined into one text (how the program writes a long statement).
QList<TComandoDoCodigo> TextosDoFonte(const QString& caminho, const QString& nome) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString fonte = QString::fromUtf8(f.readAll());
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    QList<TComandoDoCodigo> textos;
    qsizetype fimAnterior = -1;
    for (auto it = literal.globalMatch(fonte); it.hasNext();) {
        const auto m = it.next();
        const bool junto = fimAnterior >= 0 && fonte.mid(fimAnterior, m.capturedStart() - fimAnterior).trimmed().isEmpty();
        if (junto) {
            textos.last().sql += DesfazerEscapes(m.captured(1));
        } else {
            const int linha = static_cast<int>(fonte.left(m.capturedStart()).count('\n')) + 1;
            textos.append({nome + ':' + QString::number(linha), DesfazerEscapes(m.captured(1))});
        }
        fimAnterior = m.capturedEnd();
    }
    return textos;
}

QRegularExpression PalavraDeTabela() {
    return QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(kTabelasQueCrescem.join('|')),
                              QRegularExpression::CaseInsensitiveOption);
}

// The program's statements that read, change or delete rows of a growing table.
QList<TComandoDoCodigo> ComandosDoPrograma() {
    static const QRegularExpression comeco(QStringLiteral(R"(^\s*(select|update|delete|with|merge)\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression tabela = PalavraDeTabela();
    QList<TComandoDoCodigo> comandos;
    const QString raiz = QStringLiteral(ARERAV_FONTE_DIR "/src");
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        for (const TComandoDoCodigo& t : TextosDoFonte(caminho, caminho.mid(raiz.size() + 1)))
            if (comeco.match(t.sql).hasMatch() && tabela.match(t.sql).hasMatch()) comandos.append(t);
    }
    return comandos;
}

// What the schema says of a growing table: the columns a history is cut by
// (dates, the company, a status) and the segments of each of its indexes.
struct TTabela {
    QSet<QString> colunasDeCorte;
    QHash<QString, QStringList> segmentos;  // index -> columns in order
};

QHash<QString, TTabela> LerEsquema(TConexao& c) {
    QHash<QString, TTabela> tabelas;
    QHash<QString, QStringList> colunasDaTabela;
    TConsulta col(c, QStringLiteral(
                         "select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE "
                         "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"));
    col.Abrir();
    for (; !col.Eof(); col.Proximo()) {
        const QString t = col.Campo(0).ComoTexto(), nome = col.Campo(1).ComoTexto();
        if (!kTabelasQueCrescem.contains(t)) continue;
        colunasDaTabela[t] << nome;
        const int tipo = col.Campo(2).ComoInteiro();
        const bool data = tipo == 12 || tipo == 35;  // DATE, TIMESTAMP
        const bool corte = data || nome.contains(QStringLiteral("EMPRESA")) || nome == QStringLiteral("SITUACAO") ||
                           nome == QStringLiteral("STATUS");
        if (corte) tabelas[t].colunasDeCorte.insert(nome);
    }
    TConsulta seg(c, QStringLiteral("select trim(i.RDB$RELATION_NAME), trim(i.RDB$INDEX_NAME), trim(s.RDB$FIELD_NAME) "
                                    "from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
                                    "order by i.RDB$INDEX_NAME, s.RDB$FIELD_POSITION"));
    seg.Abrir();
    for (; !seg.Eof(); seg.Proximo())
        if (kTabelasQueCrescem.contains(seg.Campo(0).ComoTexto()))
            tabelas[seg.Campo(0).ComoTexto()].segmentos[seg.Campo(1).ComoTexto()] << seg.Campo(2).ComoTexto();
    // An index on an expression leads with the first column its expression names.
    TConsulta expr(c, QStringLiteral("select trim(RDB$RELATION_NAME), trim(RDB$INDEX_NAME), RDB$EXPRESSION_SOURCE "
                                     "from RDB$INDICES where RDB$EXPRESSION_SOURCE is not null"));
    expr.Abrir();
    for (; !expr.Eof(); expr.Proximo()) {
        const QString t = expr.Campo(0).ComoTexto(), fonte = expr.Campo(2).ComoTexto().toUpper();
        qsizetype primeira = -1;
        QString lider;
        for (const QString& col : colunasDaTabela.value(t)) {
            const auto m = QRegularExpression(QStringLiteral("\\b%1\\b").arg(col)).match(fonte);
            if (m.hasMatch() && (primeira < 0 || m.capturedStart() < primeira)) {
                primeira = m.capturedStart();
                lider = col;
            }
        }
        if (!lider.isEmpty()) tabelas[t].segmentos[expr.Campo(1).ComoTexto()] << lider;
    }
    return tabelas;
}

// Each growing table of a statement with the name it goes by (its alias or
// its own name).
QList<QPair<QString, QString>> TabelasDoComando(const QString& sql) {
    static const QSet<QString> naoApelido = {
        "WHERE", "LEFT", "RIGHT", "FULL", "INNER", "JOIN", "ON", "ORDER", "GROUP", "SET", "ROWS", "UNION",
        "HAVING", "PLAN", "RETURNING", "FOR", "WITH", "OUTER", "CROSS", "VALUES", "MATCHING", "AS"};
    static const QRegularExpression ref(
        QStringLiteral(R"(\b(?:from|join|update|into)\s+([A-Z_][A-Z0-9_$]*)(?:\s+(?:as\s+)?([A-Z_][A-Z0-9_$]*))?)"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QPair<QString, QString>> r;
    for (auto it = ref.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString tabela = m.captured(1).toUpper();
        if (!kTabelasQueCrescem.contains(tabela)) continue;
        QString apelido = m.captured(2).toUpper();
        if (apelido.isEmpty() || naoApelido.contains(apelido)) apelido = tabela;
        r.append({tabela, apelido});
    }
    return r;
}

// The columns of the table called `apelido` that the statement compares
// (after its first WHERE or ON) and orders by (after its last ORDER BY),
// qualified by the alias, or bare when the statement reads that table alone.
struct TColunasDoComando {
    QSet<QString> filtro, ordem;
    QSet<QString> Todas() const { return filtro + ordem; }
};

TColunasDoComando ColunasFiltradas(const QString& sql, const QString& apelido, bool unica, const QStringList& colunas) {
    static const QRegularExpression inicio(QStringLiteral(R"(\b(where|on|order\s+by)\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = inicio.match(sql);
    if (!m.hasMatch()) return {};
    const QString resto = sql.mid(m.capturedStart()).toUpper();
    static const QRegularExpression ordem(QStringLiteral(R"(\bORDER\s+BY\b)"));
    static const QRegularExpression grupo(QStringLiteral(R"(\bGROUP\s+BY\b.*?(?=\bORDER\s+BY\b|$))"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const qsizetype corte = resto.lastIndexOf(ordem);
    QString filtro = corte >= 0 ? resto.left(corte) : resto;
    const QString ordenacao = corte >= 0 ? resto.mid(corte) : QString();
    filtro.remove(grupo);  // grouping is neither a filter nor an order the reader asked for
    auto citadas = [&](const QString& texto) {
        QSet<QString> r;
        for (const QString& col : colunas) {
            const QRegularExpression qualificada(
                QStringLiteral("\\b%1\\s*\\.\\s*%2\\b").arg(QRegularExpression::escape(apelido), col));
            const QRegularExpression nua(QStringLiteral("(?<![.\\w])%1\\b").arg(col));
            if (qualificada.match(texto).hasMatch() || (unica && nua.match(texto).hasMatch())) r.insert(col);
        }
        return r;
    };
    return {citadas(filtro), citadas(ordenacao)};
}

QStringList TodasAsColunas(const TTabela& t) {
    QSet<QString> todas = t.colunasDeCorte;
    for (const QStringList& s : t.segmentos) todas.unite(QSet<QString>(s.begin(), s.end()));
    return todas.values();
}

// How the plan reaches the table called `apelido`: "NATURAL", or the indexes
// it walks (ORDER's and INDEX's). Empty when the plan does not name it.
struct TAcesso {
    bool natural = false;
    QStringList indices;
    bool nomeado = false;
};

TAcesso AcessoNoPlano(const QString& plano, const QString& apelido) {
    TAcesso a;
    const QString ap = QRegularExpression::escape(apelido);
    const QRegularExpression natural(QStringLiteral("(?<![\\w$])%1 NATURAL").arg(ap));
    const QRegularExpression indexado(QStringLiteral(R"((?<![\w$])%1 (?:ORDER ([\w$]+)(?: INDEX \(([^)]*)\))?|INDEX \(([^)]*)\)))").arg(ap));
    if (natural.match(plano).hasMatch()) {
        a.natural = a.nomeado = true;
    }
    for (auto it = indexado.globalMatch(plano); it.hasNext();) {
        const auto m = it.next();
        a.nomeado = true;
        if (!m.captured(1).isEmpty()) a.indices << m.captured(1);
        for (const QString& lista : {m.captured(2), m.captured(3)})
            for (const QString& i : lista.split(',', Qt::SkipEmptyParts)) a.indices << i.trimmed();
    }
    return a;
}

bool EhCorte(const QString& coluna, const TTabela& t) { return t.colunasDeCorte.contains(coluna); }
bool EhData(const QString& coluna, const TTabela& t) {
    return EhCorte(coluna, t) && !coluna.contains(QStringLiteral("EMPRESA")) && coluna != QStringLiteral("SITUACAO") &&
           coluna != QStringLiteral("STATUS");
}

// Whether one of the indexes begins with a column the statement compares or
// orders by; and, unless one begins with a key of the row's owner (a sale, a
// customer, a note: a few rows each), whether one holds each date the
// statement compares behind compared columns only, so that a range of days
// is walked instead of a whole company's or status's history.
QString FaltaNoIndice(const TTabela& t, const QStringList& indices, const TColunasDoComando& colunas) {
    const QSet<QString> todas = colunas.Todas();
    bool lidera = false, porDono = false;
    for (const QString& i : indices) {
        const QStringList seg = t.segmentos.value(i);
        if (seg.isEmpty() || !todas.contains(seg.first())) continue;
        lidera = true;
        if (!EhCorte(seg.first(), t)) porDono = true;
    }
    if (!lidera) return QStringLiteral("nenhum índice usado começa por uma coluna do filtro");
    if (porDono) return {};
    for (const QString& data : colunas.filtro) {
        if (!EhData(data, t)) continue;
        bool coberta = false;
        for (const QString& i : indices) {
            for (const QString& s : t.segmentos.value(i)) {
                if (s == data) {
                    coberta = true;
                    break;
                }
                if (!colunas.filtro.contains(s)) break;
            }
        }
        if (!coberta) return QStringLiteral("a data %1 não é percorrida por índice").arg(data);
    }
    return {};
}

// Statements the program completes at run time, with what it puts in them
// when the list opens (the file they are in, then each "%n" in order).
const QHash<QString, QStringList> kPreenchimentos = {
    {QStringLiteral("catalog/AjusteEstoque.cpp"),
     {QStringLiteral("A.QTD_A"), QStringLiteral("A.DATA between :DE and :ATE and A.QTD_A > 0"), QStringLiteral("A.DATA"),
      QStringLiteral("asc")}},
    {QStringLiteral("fiscal/nfce/PainelNFCe.cpp"), {QString(), QStringLiteral("vm.SERIE ASC, vm.NUMERO ASC")}},
    {QStringLiteral("checkout/SuperTEF.cpp"), {QStringLiteral("VENDAS_MASTER = :V and CODIGO = :L")}},
    {QStringLiteral("checkout/CobrancaCartoes.cpp"), {QStringLiteral("L.FEZ_TEF = 'S'")}},
    {QStringLiteral("pos/RelatoriosAuditoria.cpp"), {QStringLiteral("current_timestamp"), QString()}},
    {QStringLiteral("sales/pedido/ListaVendas.cpp"), {QString(), QString()}},
};

QString Preenchido(const TComandoDoCodigo& cmd) {
    const QStringList partes = kPreenchimentos.value(cmd.origem.section(':', 0, 0));
    QString sql = cmd.sql;
    for (int i = 0; i < partes.size(); ++i) sql.replace(QStringLiteral("%%1").arg(i + 1), partes[i]);
    return sql;
}

// The statement as the engine can plan it: a piece the program fills in at
// run time ("%1") becomes NULL, and a change whose SET is such a piece is
// planned as the read of the rows it would change.
QString ComandoParaPlanejar(const QString& sql) {
    static const QRegularExpression lacuna(QStringLiteral(R"(%\d)"));
    if (!sql.contains(lacuna)) return sql;
    static const QRegularExpression mudanca(
        QStringLiteral(R"(^\s*update\s+([A-Z_][A-Z0-9_$]*(?:\s+[A-Z_][A-Z0-9_$]*)?)\s+set\s.*\s(where\s.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString r = sql;
    const auto m = mudanca.match(r);
    if (m.hasMatch()) r = QStringLiteral("select 1 from ") + m.captured(1) + ' ' + m.captured(2);
    return r.replace(lacuna, QStringLiteral("NULL"));
}

// A shop with some history: the engine weighs a plan by how many rows a table
// holds and how selective each index is, so an empty database would be planned
// unlike any real one. Every growing table gets a thousand rows spread over
// three companies, a few statuses and three years, its keys spread too; the
// index statistics are then taken again.
constexpr int kLinhasDeHistorico = 1000;

QString ValorDeHistorico(const QString& coluna, int tipo, int tamanho, bool chave, bool estrangeira) {
    // Keys beyond the rows the products and people above wrote through the triggers.
    if (chave) return QStringLiteral(":i + 1000000");
    switch (tipo) {
    case 12: return QStringLiteral("dateadd(-mod(:i * 7, 1100) day to current_date)");
    case 35: return QStringLiteral("cast(dateadd(-mod(:i * 7, 1100) day to current_date) as timestamp)");
    case 13: return QStringLiteral("current_time");
    case 23: return QStringLiteral("false");
    case 261: return QStringLiteral("''");
    case 10:
    case 27: return QStringLiteral("1");
    case 7: return QStringLiteral("mod(:i, 300)");  // small integers and short numerics
    case 14:
    case 37:
        if (coluna == QStringLiteral("SITUACAO") || coluna == QStringLiteral("STATUS"))
            return QStringLiteral("substring('FXCAT' from mod(:i, 5) + 1 for 1)");
        // Codes and flags (a note's model, a movement's kind) take few values in a shop.
        return QStringLiteral("left(cast(mod(:i, 3) as varchar(10)), %1)").arg(std::max(1, tamanho));
    default:
        if (coluna.contains(QStringLiteral("EMPRESA"))) return QStringLiteral("mod(:i, 3) + 1");
        if (estrangeira) return QStringLiteral("mod(:i, 200) + 1");  // the 200 products and people above
        if (coluna == QStringLiteral("SITUACAO") || coluna == QStringLiteral("STATUS")) return QStringLiteral("mod(:i, 5)");
        return QStringLiteral(":i + 1000000");
    }
}

// Few commits: each one waits on the disk, and the fill runs beside other tests.
void DesligarGatilhosDoHistorico(TConexao& c) {
    c.Transacao().Iniciar();
    for (const QString& tabela : kTabelasQueCrescem) {
        TConsulta gat(c, QStringLiteral("select trim(RDB$TRIGGER_NAME) from RDB$TRIGGERS where RDB$RELATION_NAME = :T "
                                        "and coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$TRIGGER_INACTIVE = 0"));
        gat.Param(QStringLiteral("T")).ComoTexto(tabela);
        gat.Abrir();
        // The fill is about row counts, not the rules the triggers hold.
        for (; !gat.Eof(); gat.Proximo())
            TConsulta(c, QStringLiteral("alter trigger %1 inactive").arg(gat.Campo(0).ComoTexto())).Executar();
    }
    c.Transacao().Commit();
}

void PovoarHistorico(TConexao& c) {
    DesligarGatilhosDoHistorico(c);
    c.Transacao().Iniciar();
    TConsulta(c, QStringLiteral("execute block as declare i integer = 1; begin while (i <= 200) do begin "
                                "update or insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO) values "
                                "(:i, 1, 'PRODUTO ' || :i, 1, current_date) matching (CODIGO); "
                                "update or insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, "
                                "NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, "
                                "ATIVO) values (1, :i, 'FISICA', '', '', 'CLIENTE ' || :i, 'CLIENTE', 'RUA', '1', 'CENTRO', "
                                "1505502, 'PARAUAPEBAS', 'PA', '68515000', current_date, 'S', 'N', 'N', 'N', 'N', 'N', 'S') "
                                "matching (CODIGO); i = i + 1; end end"))
        .Executar();
    // The three companies the rows are spread over (a package names its own).
    TConsulta(c, QStringLiteral("execute block as declare i integer = 1; begin while (i <= 3) do begin "
                                "update or insert into EMPRESA (CODIGO, RAZAO) values (:i, 'LOJA ' || :i) matching (CODIGO); "
                                "i = i + 1; end end"))
        .Executar();
    for (const QString& tabela : kTabelasQueCrescem) {
        TConsulta col(c, QStringLiteral(
            "select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$CHARACTER_LENGTH, 0), "
            "exists (select 1 from RDB$RELATION_CONSTRAINTS rc join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
            "        where rc.RDB$RELATION_NAME = rf.RDB$RELATION_NAME and rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            "        and s.RDB$FIELD_NAME = rf.RDB$FIELD_NAME), "
            "exists (select 1 from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
            "        where i.RDB$RELATION_NAME = rf.RDB$RELATION_NAME and s.RDB$FIELD_NAME = rf.RDB$FIELD_NAME), "
            "coalesce(rf.RDB$NULL_FLAG, 0) = 1 and rf.RDB$DEFAULT_SOURCE is null and f.RDB$DEFAULT_SOURCE is null, "
            "exists (select 1 from RDB$RELATION_CONSTRAINTS rc join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
            "        where rc.RDB$RELATION_NAME = rf.RDB$RELATION_NAME and rc.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' "
            "        and s.RDB$FIELD_NAME = rf.RDB$FIELD_NAME) "
            "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "where rf.RDB$RELATION_NAME = :T and f.RDB$COMPUTED_SOURCE is null"));
        col.Param(QStringLiteral("T")).ComoTexto(tabela);
        col.Abrir();
        QStringList nomes, valores;
        for (; !col.Eof(); col.Proximo()) {
            const QString nome = col.Campo(0).ComoTexto();
            const int tipo = col.Campo(1).ComoInteiro();
            const bool chave = col.Campo(3).ComoInteiro() != 0, indexada = col.Campo(4).ComoInteiro() != 0,
                       exigida = col.Campo(5).ComoInteiro() != 0;
            const bool corte = tipo == 12 || tipo == 35 || nome.contains(QStringLiteral("EMPRESA")) ||
                               nome == QStringLiteral("SITUACAO") || nome == QStringLiteral("STATUS");
            if (!chave && !indexada && !exigida && !corte) continue;
            nomes << nome;
            valores << ValorDeHistorico(nome, tipo, col.Campo(2).ComoInteiro(), chave, col.Campo(6).ComoInteiro() != 0);
        }
        if (nomes.isEmpty()) continue;
        SCOPED_TRACE(tabela.toStdString());
        TConsulta(c, QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                    "insert into %2 (%3) values (%4); i = i + 1; end end")
                         .arg(kLinhasDeHistorico)
                         .arg(tabela, nomes.join(','), valores.join(',')))
            .Executar();
    }
    c.Transacao().Commit();
    c.Transacao().Iniciar();
    TConsulta idx(c, QStringLiteral("select trim(RDB$INDEX_NAME), trim(RDB$RELATION_NAME) from RDB$INDICES "
                                    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    idx.Abrir();
    const QStringList pais = {QStringLiteral("PRODUTO"), QStringLiteral("PESSOA")};
    for (; !idx.Eof(); idx.Proximo())
        if (kTabelasQueCrescem.contains(idx.Campo(1).ComoTexto()) || pais.contains(idx.Campo(1).ComoTexto()))
            TConsulta(c, QStringLiteral("set statistics index %1").arg(idx.Campo(0).ComoTexto())).Executar();
    c.Transacao().Commit();
}

class PlanosDasLeituras : public ::testing::Test {
protected:
    TBancoMigrado banco;
};

TEST_F(PlanosDasLeituras, CadaFiltroDeHistoricoPercorreUmIndiceFeitoParaEle) {
    {
        auto povoar = banco.Conectar();
        PovoarHistorico(*povoar);
        povoar->Desconectar();
    }
    auto c = banco.Conectar();
    const QHash<QString, TTabela> esquema = LerEsquema(*c);
    const QList<TComandoDoCodigo> comandos = ComandosDoPrograma();
    // The reading of the source itself is held: the till's, cards' and lists' statements are there.
    ASSERT_GT(comandos.size(), 100);
    TTransacao leitura(*c, TOpcoesTransacao::Leitura());
    leitura.Iniciar();
    int verificados = 0;
    QStringList falhas, naoPreparados;
    for (const TComandoDoCodigo& cmd : comandos) {
        QString plano;
        try {
            plano = PlanoDoComando(*c, ComandoParaPlanejar(Preenchido(cmd)), &leitura);
        } catch (const EBancoDeDados& e) {
            naoPreparados << cmd.origem + QStringLiteral(": ") + cmd.sql.simplified().left(160);
            continue;
        }
        const QString sql = Preenchido(cmd);
        const auto tabelas = TabelasDoComando(sql);
        QSet<QString> nomes;
        for (const auto& [tabela, apelido] : tabelas) nomes.insert(tabela);
        for (const auto& [tabela, apelido] : tabelas) {
            const TTabela& t = esquema[tabela];
            const TColunasDoComando colunas = ColunasFiltradas(sql, apelido, tabelas.size() == 1, TodasAsColunas(t));
            if (!colunas.Todas().intersects(t.colunasDeCorte) && !kLidasACadaItem.contains(tabela)) continue;
            ++verificados;
            const TAcesso a = AcessoNoPlano(plano, apelido);
            QString falta;
            if (a.natural) falta = QStringLiteral("%1 lida inteira (NATURAL)").arg(tabela);
            else if (a.nomeado) falta = FaltaNoIndice(t, a.indices, colunas);
            if (!falta.isEmpty())
                falhas << QStringLiteral("%1: %2\n    %3\n    %4").arg(cmd.origem, falta, sql.simplified().left(240), plano);
        }
    }
    EXPECT_GT(verificados, 50);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " leituras sem índice para o filtro:\n"
                                  << falhas.join('\n').toStdString();
    EXPECT_TRUE(naoPreparados.isEmpty()) << naoPreparados.size() << " comandos que não preparam:\n"
                                         << naoPreparados.join('\n').toStdString();
}

}  // namespace
