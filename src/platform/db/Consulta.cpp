#include "platform/db/Consulta.h"

#include "platform/db/Conexao.h"
#include "platform/db/FbInterno.h"
#include "platform/db/Transacao.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

using namespace FbInterno;

// ---------------------------------------------------------------- fields

QString TCampo::ComoTexto(const QVariant& valor) {
    if (EhNulo(valor)) return {};
    // The type first: asking the conversion registry of every text is dear.
    if (valor.userType() == qMetaTypeId<Decimal>() && valor.canConvert<Decimal>())
        return valor.value<Decimal>().ParaTexto();
    if (valor.typeId() == QMetaType::QByteArray) return QString::fromUtf8(valor.toByteArray());
    if (valor.typeId() == QMetaType::QDate) return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return valor.toString();
}

qint64 TCampo::ComoInt64(const QVariant& valor) {
    // The engine's integers are taken as they are, without the conversion
    // registry (every key column of every row comes this way).
    switch (valor.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int*>(valor.constData());
    case QMetaType::LongLong:
        return *static_cast<const qint64*>(valor.constData());
    default:
        break;
    }
    if (EhNulo(valor)) return 0;
    if (valor.userType() == qMetaTypeId<Decimal>()) return valor.value<Decimal>().Arredondado(0).Mantissa();
    if (valor.typeId() == QMetaType::QString) return valor.toString().trimmed().toLongLong();
    return valor.toLongLong();
}

Decimal TCampo::ComoDecimal(const QVariant& valor) {
    if (EhNulo(valor)) return {};
    if (valor.userType() == qMetaTypeId<Decimal>()) return valor.value<Decimal>();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Decimal::DeInteiro(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::DeDouble(valor.toDouble(), 10);
    default:
        return Decimal::Ler(valor.toString()).value_or(Decimal());
    }
}

double TCampo::ComoDouble() const {
    if (EhNulo()) return 0;
    if (m_valor.userType() == qMetaTypeId<Decimal>()) return m_valor.value<Decimal>().ParaDouble();
    return m_valor.toDouble();
}

QDate TCampo::ComoData() const {
    if (m_valor.typeId() == QMetaType::QDateTime) return m_valor.toDateTime().date();
    return m_valor.toDate();
}

QDateTime TCampo::ComoDataHora() const {
    if (m_valor.typeId() == QMetaType::QDate) return QDateTime(m_valor.toDate(), QTime(0, 0));
    return m_valor.toDateTime();
}

QByteArray TCampo::ComoBytes() const {
    if (m_valor.typeId() == QMetaType::QString) return m_valor.toString().toUtf8();
    return m_valor.toByteArray();
}

// ---------------------------------------------------------------- parameters in the text

// Every statement the program builds passes through here, the till's long
// ones at every item: the text goes to the output in whole stretches, and only
// a ":name" outside quotes and comments is cut out and replaced by "?".
QString TConsulta::TrocarParametros(const QString& sql, QStringList& nomes) {
    nomes.clear();
    const QChar* s = sql.constData();
    const qsizetype n = sql.size();
    QString saida;
    saida.reserve(n);
    qsizetype copiado = 0;  // s[copiado, i) goes to the output as it is
    auto ehNome = [](QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c == '\'' || c == '"') {  // quoted text or name, with doubled quotes inside
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            const qsizetype j = sql.indexOf('\n', i);
            i = j < 0 ? n : j;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
        } else if (c == ':' && i + 1 < n && (s[i + 1].isLetter() || s[i + 1] == '_') && (i == 0 || !ehNome(s[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && ehNome(s[j])) ++j;
            saida.append(s + copiado, i - copiado);
            saida += '?';
            nomes << sql.mid(i + 1, j - i - 1).toUpper();
            i = copiado = j;
        } else {
            ++i;
        }
    }
    saida.append(s + copiado, n - copiado);
    return saida;
}

namespace {
// Statements whose ":name" are variables of a stored routine, not parameters.
bool TemCorpoProcedural(const QString& sql) {
    const QString u = sql.trimmed().left(40).toUpper();
    return u.startsWith(QLatin1String("CREATE")) || u.startsWith(QLatin1String("ALTER")) ||
           u.startsWith(QLatin1String("RECREATE")) || u.startsWith(QLatin1String("EXECUTE BLOCK"));
}

// What a statement's text becomes for the engine: the text with "?" in place
// of each ":name" (and in UTF-8, as it is prepared and kept), the name of
// each "?" in order, the distinct names and, for each "?", its name's place
// among them.
struct TTextoPosicional {
    QString posicional;
    QByteArray utf8;
    QStringList ordem;
    QStringList distintos;
    std::vector<int> posicoes;
};

// The input-parameter list of an EXECUTE BLOCK, "(" to its ")": the one
// place of a block whose ":name" are values bound from outside ("X INTEGER =
// :X"); its body's are the block's own variables. Empty without such a list.
std::pair<qsizetype, qsizetype> ListaDeEntradaDoBloco(const QString& sql) {
    static const QRegularExpression inicio(QStringLiteral(R"(^\s*EXECUTE\s+BLOCK\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = inicio.match(sql);
    if (!m.hasMatch()) return {0, 0};
    const qsizetype abre = m.capturedEnd() - 1;
    int nivel = 0;
    for (qsizetype i = abre; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == '\'' || c == '"') {  // a default text may hold a parenthesis
            const qsizetype fim = sql.indexOf(c, i + 1);
            if (fim < 0) break;
            i = fim;
        } else if (c == '(') {
            ++nivel;
        } else if (c == ')' && --nivel == 0) {
            return {abre, i + 1};
        }
    }
    return {0, 0};
}

TTextoPosicional Posicional(const QString& sql) {
    TTextoPosicional t;
    if (TemCorpoProcedural(sql)) {
        const auto [de, ate] = ListaDeEntradaDoBloco(sql);
        t.posicional = ate > de ? sql.left(de) + TConsulta::TrocarParametros(sql.mid(de, ate - de), t.ordem) + sql.mid(ate)
                                : sql;
    } else {
        t.posicional = TConsulta::TrocarParametros(sql, t.ordem);
    }
    for (const QString& nome : t.ordem) {
        qsizetype i = t.distintos.indexOf(nome);
        if (i < 0) {
            i = t.distintos.size();
            t.distintos << nome;
        }
        t.posicoes.push_back(int(i));
    }
    t.utf8 = t.posicional.toUtf8();
    return t;
}

// The program runs the same few hundred statements over and over: each
// text is turned once per thread, and a thread that met too many different
// texts (statements with values written in) starts its memory again.
const TTextoPosicional& PosicionalLembrado(const QString& sql) {
    constexpr int kTextosLembrados = 512;
    thread_local QHash<QString, TTextoPosicional> trocados;
    if (const auto achado = trocados.constFind(sql); achado != trocados.constEnd()) return *achado;
    if (trocados.size() >= kTextosLembrados) trocados.clear();
    return *trocados.insert(sql, Posicional(sql));
}
}

TConsulta::TConsulta(TConexao& conexao, TTransacao* transacao) : m_conexao(conexao), m_transacao(transacao) {}

TConsulta::TConsulta(TConexao& conexao, const QString& sql, TTransacao* transacao)
    : m_conexao(conexao), m_transacao(transacao) {
    DefinirSQL(sql);
}

void TConsulta::DefinirSQL(const QString& sql) {
    Fechar();
    m_sql = sql;
    m_params.clear();
    const TTextoPosicional& t = PosicionalLembrado(sql);
    m_sqlPosicional = t.posicional;
    m_textoComando = t.utf8;
    m_ordem = t.ordem;
    m_posicaoNaOrdem = t.posicoes;
    m_params.reserve(t.distintos.size());
    for (const QString& nome : t.distintos) m_params.append(TParametro(nome));
}

TParametro& TConsulta::Param(const QString& nome) {
    // The names are kept upper-case and differ without case: the name as
    // kept is found by a plain comparison first (most callers write it so),
    // else one of the same length compared without case, without making an
    // upper-case copy of it.
    for (auto& p : m_params)
        if (p.Nome() == nome) return p;
    for (auto& p : m_params)
        if (p.Nome().size() == nome.size() && p.Nome().compare(nome, Qt::CaseInsensitive) == 0) return p;
    const QString n = nome.toUpper();
    for (auto& p : m_params)
        if (p.Nome() == n) return p;
    throw Excecao(QStringLiteral("Parametro %1 nao existe na consulta").arg(nome));
}

TConsulta::~TConsulta() {
    FecharCursor(true);
    DevolverComando();
}

TConsulta::TConsulta(const TConsulta& o)
    : m_conexao(o.m_conexao), m_transacao(o.m_transacao), m_sql(o.m_sql), m_sqlPosicional(o.m_sqlPosicional),
      m_ordem(o.m_ordem), m_posicaoNaOrdem(o.m_posicaoNaOrdem), m_params(o.m_params), m_nomes(o.m_nomes),
      m_linhas(o.m_linhas), m_linha(o.m_linha),
      m_afetados(o.m_afetados < 0 ? o.RegistrosAfetados() : o.m_afetados), m_ativa(o.m_ativa),
      m_buscadas(o.m_buscadas), m_textoComando(o.m_textoComando) {
    SobDemanda = o.SobDemanda;
    Pacote = o.Pacote;
}

TConsulta& TConsulta::operator=(const TConsulta& o) {
    if (this == &o) return *this;
    Fechar();
    m_transacao = o.m_transacao;
    m_sql = o.m_sql;
    m_sqlPosicional = o.m_sqlPosicional;
    m_ordem = o.m_ordem;
    m_posicaoNaOrdem = o.m_posicaoNaOrdem;
    m_textoComando = o.m_textoComando;
    m_params = o.m_params;
    m_nomes = o.m_nomes;
    m_linhas = o.m_linhas;
    m_linha = o.m_linha;
    m_afetados = o.m_afetados < 0 ? o.RegistrosAfetados() : o.m_afetados;
    m_ativa = o.m_ativa;
    m_buscadas = o.m_buscadas;
    SobDemanda = o.SobDemanda;
    Pacote = o.Pacote;
    return *this;
}

TConsulta::TConsulta(TConsulta&& o) noexcept
    : SobDemanda(o.SobDemanda), Pacote(o.Pacote), m_conexao(o.m_conexao), m_transacao(o.m_transacao),
      m_sql(std::move(o.m_sql)), m_sqlPosicional(std::move(o.m_sqlPosicional)), m_ordem(std::move(o.m_ordem)),
      m_posicaoNaOrdem(std::move(o.m_posicaoNaOrdem)), m_params(std::move(o.m_params)), m_nomes(std::move(o.m_nomes)), m_linhas(std::move(o.m_linhas)),
      m_linha(o.m_linha), m_afetados(o.m_afetados), m_ativa(o.m_ativa), m_buscadas(o.m_buscadas),
      m_cache(std::move(o.m_cache)), m_comando(o.m_comando), m_textoComando(std::move(o.m_textoComando)),
      m_geracao(o.m_geracao), m_forma(std::move(o.m_forma)), m_cursor(o.m_cursor),
      m_trCursor(o.m_trCursor), m_trPropria(std::move(o.m_trPropria)) {
    o.m_comando = nullptr;
    o.m_cursor = nullptr;
    o.m_trCursor = nullptr;
}

void TConsulta::Fechar() {
    FecharCursor(true);
    DevolverComando();
    m_linhas.clear();
    m_nomes.clear();
    m_linha = 0;
    m_afetados = 0;
    m_ativa = false;
}

int TConsulta::IndiceDoCampo(const QString& nome) const {
    // Names of another length are passed over before any case-blind compare.
    for (int i = 0; i < m_nomes.size(); ++i)
        if (m_nomes[i].size() == nome.size() && m_nomes[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TCampo TConsulta::Campo(const QString& nome) const {
    const int i = IndiceDoCampo(nome);
    if (i < 0) throw Excecao(QStringLiteral("Campo %1 nao encontrado").arg(nome));
    return Campo(i);
}

TCampo TConsulta::Campo(int i) const { return TCampo(m_nomes.value(i), Valor(i)); }

const QVariant& TConsulta::Valor(int i) const {
    static const QVariant nulo;
    if (i < 0 || i >= m_nomes.size()) throw Excecao(QStringLiteral("Campo %1 fora da consulta").arg(i));
    if (Eof()) return nulo;
    return m_linhas[static_cast<size_t>(m_linha)][i];
}

void TConsulta::Abrir() { RodarRelendoConflito(true); }
void TConsulta::Executar() { RodarRelendoConflito(false); }

// A writer in read committed that waited for a row another transaction then
// committed gets an update conflict from this engine version instead of the
// row's new version. The engine has undone the statement, so running it again
// reads the committed row: two tills updating one balance both count. The
// engine reports a lock wait that ran out with the same codes, so retrying
// stops once the statement has waited as long as the transaction allows. A
// snapshot transaction is never retried (it would meet the same version).
void TConsulta::RodarRelendoConflito(bool abrir) {
    constexpr int kTentativas = 100;
    QElapsedTimer relogio;
    relogio.start();
    for (int tentativa = 1;; ++tentativa) {
        try {
            Rodar(abrir);
            return;
        } catch (const EBancoDeDados& e) {
            const TOpcoesTransacao& op = (m_transacao ? *m_transacao : m_conexao.Transacao()).Opcoes;
            const bool releitura = op.isolamento == TOpcoesTransacao::Isolamento::LeituraConfirmada &&
                                   op.esperarTrava && e.TemCodigo(CodigoFb::UpdateConflict) &&
                                   !e.TemCodigo(CodigoFb::LockTimeout);
            const bool esgotou = op.limiteDeEspera > 0 && relogio.elapsed() >= op.limiteDeEspera * 1000LL;
            if (!releitura || esgotou || tentativa >= kTentativas) throw;
        }
    }
}

// ---------------------------------------------------------------- message layouts

// A prepared statement's messages, asked of the engine when it is first
// prepared and kept with it: every run of the statement then reads and
// writes its messages from this, without asking the engine again for each
// column's type and place, nor building the input layout again while its
// parameters come with the same wire types.
struct TFormaComando {
    struct TColuna {
        unsigned tipo = 0;  // without the null flag
        int escala = 0;
        unsigned charset = 0;
        int subtipo = 0;
        unsigned tamanho = 0;
        unsigned offset = 0;
        unsigned nulo = 0;
    };
    struct TMensagem {
        Firebird::IMessageMetadata* meta = nullptr;
        std::vector<TColuna> colunas;
        std::vector<unsigned char> buf;  // one message of this layout
        TMensagem() = default;
        TMensagem(const TMensagem&) = delete;
        TMensagem& operator=(const TMensagem&) = delete;
        ~TMensagem() {
            if (meta) meta->release();
        }
        // Takes the reference it is given.
        void Descrever(Firebird::IMessageMetadata* m) {
            if (meta) meta->release();
            meta = m;
            colunas.clear();
            Status st;
            const unsigned n = m->getCount(&st);
            colunas.reserve(n);
            for (unsigned i = 0; i < n; ++i)
                colunas.push_back({m->getType(&st, i) & ~1u, m->getScale(&st, i), m->getCharSet(&st, i),
                                   m->getSubType(&st, i), m->getLength(&st, i), m->getOffset(&st, i),
                                   m->getNullOffset(&st, i)});
            buf.assign(m->getMessageLength(&st), 0);
        }
    };
    // The type one parameter travels as (`descrito`: the engine's own).
    struct TTipoNoFio {
        bool descrito = true;
        unsigned tipo = 0;
        unsigned tamanho = 0;
        int escala = 0;
        unsigned charset = 0;
        bool operator==(const TTipoNoFio&) const = default;
    };

    unsigned tipo = 0;  // isc_info_sql_stmt_*
    TMensagem descrita;  // the input as the engine describes it
    TMensagem saida;
    QStringList nomes;  // of the output columns, by alias
    // The input layouts last built, each with the wire types it was built
    // for, the last used first: a statement whose rows alternate between a
    // few kinds of values (a null here, a number there) builds each once.
    struct TEntrada {
        std::vector<TTipoNoFio> tipos;
        std::unique_ptr<TMensagem> mensagem;
    };
    static constexpr size_t kEntradas = 4;
    std::vector<TEntrada> entradas;
};

namespace {
using Firebird::IMessageMetadata;

constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUtf8 = 4;

std::shared_ptr<TFormaComando> DescreverComando(Firebird::IStatement* stmt) {
    auto f = std::make_shared<TFormaComando>();
    Status st;
    f->tipo = stmt->getType(&st);
    f->descrita.Descrever(stmt->getInputMetadata(&st));
    f->saida.Descrever(stmt->getOutputMetadata(&st));
    for (unsigned i = 0; i < f->saida.colunas.size(); ++i) {
        const char* alias = f->saida.meta->getAlias(&st, i);
        f->nomes << QString::fromUtf8(alias && *alias ? alias : f->saida.meta->getField(&st, i));
    }
    return f;
}

QByteArray LerBlob(Firebird::IAttachment* a, Firebird::ITransaction* tr, ISC_QUAD id) {
    Status st;
    Firebird::IBlob* blob = a->openBlob(&st, tr, &id, 0, nullptr);
    QByteArray dados;
    char pedaco[32768];
    for (;;) {
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof pedaco, pedaco, &lidos);
        if (r == Firebird::IStatus::RESULT_NO_DATA) break;
        dados.append(pedaco, static_cast<int>(lidos));
    }
    blob->close(&st);
    return dados;
}

ISC_QUAD GravarBlob(Firebird::IAttachment* a, Firebird::ITransaction* tr, const QByteArray& dados) {
    Status st;
    ISC_QUAD id{};
    Firebird::IBlob* blob = a->createBlob(&st, tr, &id, 0, nullptr);
    for (qsizetype pos = 0; pos < dados.size(); pos += 32768) {
        const qsizetype n = std::min<qsizetype>(32768, dados.size() - pos);
        blob->putSegment(&st, static_cast<unsigned>(n), dados.constData() + pos);
    }
    blob->close(&st);
    return id;
}

QDate DecodificarData(ISC_DATE d) {
    unsigned a = 0, m = 0, dia = 0;
    UtilFirebird()->decodeDate(d, &a, &m, &dia);
    return QDate(static_cast<int>(a), static_cast<int>(m), static_cast<int>(dia));
}

QTime DecodificarHora(ISC_TIME t) {
    unsigned h = 0, mi = 0, s = 0, fr = 0;
    UtilFirebird()->decodeTime(t, &h, &mi, &s, &fr);
    return QTime(static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), static_cast<int>(fr / 10));
}

ISC_DATE CodificarData(const QDate& d) {
    return UtilFirebird()->encodeDate(static_cast<unsigned>(d.year()), static_cast<unsigned>(d.month()),
                                      static_cast<unsigned>(d.day()));
}

ISC_TIME CodificarHora(const QTime& t) {
    return UtilFirebird()->encodeTime(static_cast<unsigned>(t.hour()), static_cast<unsigned>(t.minute()),
                                      static_cast<unsigned>(t.second()), static_cast<unsigned>(t.msec() * 10));
}

QVariant Inteiro(qint64 v, int escala, unsigned tipo) {
    if (escala < 0) return QVariant::fromValue(Decimal(v, -escala));
    if (tipo == SQL_INT64) return QVariant(v);
    return QVariant(static_cast<int>(v));
}

QVariant LerValor(const TFormaComando::TColuna& c, const unsigned char* buf, Firebird::IAttachment* a,
                  Firebird::ITransaction* tr) {
    if (*reinterpret_cast<const short*>(buf + c.nulo) == -1) return {};
    const unsigned char* p = buf + c.offset;
    switch (c.tipo) {
    case SQL_TEXT: {
        const char* texto = reinterpret_cast<const char*>(p);
        if (c.charset == CharsetOctets) return QByteArray(texto, static_cast<int>(c.tamanho));
        // A fixed-length text's padding: in UTF-8 a space is one byte that
        // is part of no other character, so it is dropped before decoding.
        qsizetype n = c.tamanho;
        while (n > 0 && texto[n - 1] == ' ') --n;
        return QString::fromUtf8(texto, n);
    }
    case SQL_VARYING: {
        unsigned short n = 0;
        std::memcpy(&n, p, sizeof n);
        const char* texto = reinterpret_cast<const char*>(p + 2);
        if (c.charset == CharsetOctets) return QByteArray(texto, n);
        return QString::fromUtf8(texto, n);
    }
    case SQL_SHORT: { short v; std::memcpy(&v, p, sizeof v); return Inteiro(v, c.escala, c.tipo); }
    case SQL_LONG: { int v; std::memcpy(&v, p, sizeof v); return Inteiro(v, c.escala, c.tipo); }
    case SQL_INT64: { qint64 v; std::memcpy(&v, p, sizeof v); return Inteiro(v, c.escala, c.tipo); }
    case SQL_FLOAT: { float v; std::memcpy(&v, p, sizeof v); return QVariant(static_cast<double>(v)); }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: { double v; std::memcpy(&v, p, sizeof v); return QVariant(v); }
    case SQL_TYPE_DATE: { ISC_DATE d; std::memcpy(&d, p, sizeof d); return DecodificarData(d); }
    case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, p, sizeof t); return DecodificarHora(t); }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP ts; std::memcpy(&ts, p, sizeof ts);
        return QDateTime(DecodificarData(ts.timestamp_date), DecodificarHora(ts.timestamp_time));
    }
    case SQL_BOOLEAN: return QVariant(*p != 0);
    case SQL_BLOB: {
        ISC_QUAD id; std::memcpy(&id, p, sizeof id);
        const QByteArray b = LerBlob(a, tr, id);
        if (c.subtipo == 1) return QString::fromUtf8(b);
        return b;
    }
    default:
        return {};
    }
}

// The room a text parameter is declared with: its bytes rounded up, so that
// texts of nearby lengths share one input layout. The value travels with its
// own length inside, so the room beyond it changes nothing the engine sees.
unsigned EspacoDoTexto(qsizetype bytes) {
    const auto n = static_cast<unsigned>(std::max<qsizetype>(1, bytes));
    const unsigned balde = std::max(16u, std::bit_ceil(n));
    return balde <= 32765u ? balde : n;
}

// Chooses the wire type of one parameter from its value; the server converts
// it to the column's type. A null, and a text for a blob, keep the described type.
TFormaComando::TTipoNoFio TipoNoFio(const TFormaComando::TColuna& descrito, const QVariant& v, const QByteArray& bytes) {
    using T = TFormaComando::TTipoNoFio;
    if (!v.isValid() || v.isNull()) return T{};
    if (v.userType() == qMetaTypeId<Decimal>())
        return T{false, SQL_INT64, unsigned(sizeof(qint64)), -v.value<Decimal>().Escala(), 0};
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        if (descrito.tipo == SQL_BLOB) return T{};
        return T{false, SQL_VARYING, EspacoDoTexto(bytes.size()), 0,
                 v.typeId() == QMetaType::QString ? CharsetUtf8 : CharsetOctets};
    case QMetaType::Bool: return T{false, SQL_BOOLEAN, 1, 0, 0};
    case QMetaType::Double:
    case QMetaType::Float: return T{false, SQL_DOUBLE, unsigned(sizeof(double)), 0, 0};
    case QMetaType::QDate: return T{false, SQL_TYPE_DATE, unsigned(sizeof(ISC_DATE)), 0, 0};
    case QMetaType::QTime: return T{false, SQL_TYPE_TIME, unsigned(sizeof(ISC_TIME)), 0, 0};
    case QMetaType::QDateTime: return T{false, SQL_TIMESTAMP, unsigned(sizeof(ISC_TIMESTAMP)), 0, 0};
    default: return T{false, SQL_INT64, unsigned(sizeof(qint64)), 0, 0};
    }
}

// The input layout for these wire types: the one built the last time the
// statement ran with the same types, or a new one from the described input.
TFormaComando::TMensagem& EntradaParaOsTipos(TFormaComando& forma, const std::vector<TFormaComando::TTipoNoFio>& tipos) {
    auto& entradas = forma.entradas;
    const auto achada = std::find_if(entradas.begin(), entradas.end(), [&](const auto& e) { return e.tipos == tipos; });
    if (achada != entradas.end()) {
        std::rotate(entradas.begin(), achada, achada + 1);
        return *entradas.front().mensagem;
    }
    auto nova = std::make_unique<TFormaComando::TMensagem>();
    Status st;
    Firebird::IMetadataBuilder* b = forma.descrita.meta->getBuilder(&st);
    try {
        for (unsigned i = 0; i < tipos.size(); ++i) {
            const TFormaComando::TTipoNoFio& t = tipos[i];
            if (t.descrito) continue;
            b->setType(&st, i, t.tipo);
            b->setLength(&st, i, t.tamanho);
            if (t.tipo == SQL_VARYING) b->setCharSet(&st, i, t.charset);
            if (t.tipo == SQL_INT64 || t.tipo == SQL_DOUBLE) b->setScale(&st, i, t.escala);
        }
        nova->Descrever(b->getMetadata(&st));
    } catch (...) {
        b->release();
        throw;
    }
    b->release();
    if (entradas.size() >= TFormaComando::kEntradas) entradas.pop_back();
    entradas.insert(entradas.begin(), TFormaComando::TEntrada{tipos, std::move(nova)});
    return *entradas.front().mensagem;
}

void GravarValor(const TFormaComando::TColuna& c, unsigned char* buf, const QVariant& v, const QByteArray& bytes,
                 Firebird::IAttachment* a, Firebird::ITransaction* tr) {
    short* nulo = reinterpret_cast<short*>(buf + c.nulo);
    unsigned char* p = buf + c.offset;
    if (!v.isValid() || v.isNull()) {
        *nulo = -1;
        return;
    }
    *nulo = 0;
    switch (c.tipo) {
    case SQL_VARYING: {
        const unsigned short n = static_cast<unsigned short>(bytes.size());
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + 2, bytes.constData(), n);
        return;
    }
    case SQL_INT64: {
        const qint64 m = v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().Mantissa() : v.toLongLong();
        std::memcpy(p, &m, sizeof m);
        return;
    }
    case SQL_DOUBLE: { const double d = v.toDouble(); std::memcpy(p, &d, sizeof d); return; }
    case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; return;
    case SQL_TYPE_DATE: { const ISC_DATE d = CodificarData(v.toDate()); std::memcpy(p, &d, sizeof d); return; }
    case SQL_TYPE_TIME: { const ISC_TIME t = CodificarHora(v.toTime()); std::memcpy(p, &t, sizeof t); return; }
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        ISC_TIMESTAMP ts{CodificarData(dt.date()), CodificarHora(dt.time())};
        std::memcpy(p, &ts, sizeof ts);
        return;
    }
    case SQL_BLOB: {
        const ISC_QUAD id = GravarBlob(a, tr, bytes);
        std::memcpy(p, &id, sizeof id);
        return;
    }
    default:
        throw Excecao(QStringLiteral("Tipo de parametro nao suportado (%1)").arg(c.tipo));
    }
}

// The bytes a text or byte value travels as (written once, measured for
// its layout and copied into the message).
QByteArray BytesDoValor(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return v.toString().toUtf8();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return {};
}

int ContarAfetados(Firebird::IStatement* stmt) {
    Status st;
    const unsigned char itens[] = {isc_info_sql_records, isc_info_end};
    unsigned char resp[64] = {};
    stmt->getInfo(&st, sizeof itens, itens, sizeof resp, resp);
    if (resp[0] != isc_info_sql_records) return 0;
    int total = 0;
    const unsigned char* p = resp + 3;
    while (p < resp + sizeof resp && *p != isc_info_end) {
        const unsigned char item = *p++;
        const int len = isc_portable_integer(p, 2);
        p += 2;
        const int valor = isc_portable_integer(p, static_cast<short>(len));
        p += len;
        if (item == isc_info_req_update_count || item == isc_info_req_delete_count ||
            item == isc_info_req_insert_count)
            total += valor;
    }
    return total;
}

// The row in the output message, as values.
QVariantList LerLinha(const TFormaComando::TMensagem& m, Firebird::IAttachment* a, Firebird::ITransaction* tr) {
    // Sized once, each value moved into its place.
    QVariantList linha(static_cast<qsizetype>(m.colunas.size()));
    QVariant* valor = linha.data();
    for (const TFormaComando::TColuna& c : m.colunas) *valor++ = LerValor(c, m.buf.data(), a, tr);
    return linha;
}
}

void TConsulta::DevolverComando() {
    std::shared_ptr<TFormaComando> forma = std::move(m_forma);
    if (!m_comando) return;
    if (m_cache) m_cache->Devolver(m_textoComando, m_comando, m_geracao, std::move(forma));
    else m_comando->release();
    m_comando = nullptr;
}

// Ends the cursor of a query read on demand; the transaction of its own is
// committed (it only read) or, when the connection is gone, dropped.
void TConsulta::FecharCursor(bool confirmar) {
    if (m_cursor) {
        const bool vivo = m_cache && m_geracao == m_cache->Geracao();
        try {
            Status st;
            if (vivo) m_cursor->close(&st);
            else m_cursor->release();
        } catch (...) {
            m_cursor->release();
        }
        m_cursor = nullptr;
    }
    if (m_trPropria) {
        if (confirmar) {
            try {
                if (m_trPropria->Ativa()) m_trPropria->Commit();
            } catch (...) {
                DesfazerEmSilencio(*m_trPropria);
            }
        } else {
            DesfazerEmSilencio(*m_trPropria);
        }
        m_trPropria.reset();
    }
    m_trCursor = nullptr;
}

bool TConsulta::BuscarLinha() {
    if (!m_cursor) return false;
    Firebird::IAttachment* anexo = m_conexao.Anexo();
    try {
        Status st;
        if (!anexo || m_geracao != m_cache->Geracao()) throw ErroConexaoFechada();
        if (m_cursor->fetchNext(&st, m_forma->saida.buf.data()) != Firebird::IStatus::RESULT_OK) {
            FecharCursor(true);
            DevolverComando();
            return false;
        }
        m_linhas.push_back(LerLinha(m_forma->saida, anexo, m_trCursor->Handle()));
        ++m_buscadas;
        return true;
    } catch (const Firebird::FbException& e) {
        EBancoDeDados erro = Converter(e);
        FecharCursor(false);
        DevolverComando();
        m_conexao.Falhou(erro);
    } catch (...) {
        FecharCursor(false);
        DevolverComando();
        throw;
    }
}

int TConsulta::LerMais(int n) {
    int lidas = 0;
    while (lidas < n && BuscarLinha()) ++lidas;
    return lidas;
}

bool TConsulta::Eof() const {
    if (m_linha < static_cast<int>(m_linhas.size())) return false;
    if (!m_cursor) return true;
    return const_cast<TConsulta*>(this)->LerMais(std::max(1, Pacote)) == 0;
}

bool TConsulta::Vazia() const {
    if (m_linhas.empty() && m_cursor) const_cast<TConsulta*>(this)->LerMais(1);
    return m_linhas.empty();
}

int TConsulta::RegistrosAfetados() const {
    if (m_afetados >= 0) return m_afetados;
    m_afetados = 0;
    if (!m_comando || !m_cache || m_geracao != m_cache->Geracao()) return 0;
    try {
        m_afetados = ContarAfetados(m_comando);
    } catch (const Firebird::FbException& e) {
        m_conexao.Falhou(Converter(e));
    }
    return m_afetados;
}

namespace {
// A plain SELECT (or WITH) text: a block or a procedure may write even when
// it returns rows, so only these read without a writing transaction.
bool TextoDeLeitura(const QString& sql) {
    // Asked at every run: the first word is compared in place, without a pattern.
    qsizetype i = 0;
    while (i < sql.size() && sql.at(i).isSpace()) ++i;
    for (const QLatin1String palavra : {QLatin1String("select"), QLatin1String("with")}) {
        const qsizetype fim = i + palavra.size();
        if (fim < sql.size() && sql.at(fim).isSpace() &&
            QStringView(sql).mid(i, palavra.size()).compare(palavra, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
// The monitoring tables show what they held when a transaction first read
// them, until that transaction ends: their reads get a transaction of their own.
bool LeMonitoramento(const QString& sql) { return sql.contains(QLatin1String("MON$"), Qt::CaseInsensitive); }
}

void TConsulta::Preparar() {
    Fechar();
    m_cache = m_conexao.Comandos();
    m_comando = m_cache->Tomar(m_textoComando, m_geracao, m_forma);
    if (m_comando) {
        DevolverComando();
        return;
    }
    Firebird::IAttachment* anexo = m_conexao.AnexoEmUso();
    // Preparing reads the tables' definitions in a transaction; the
    // connection's read-only one writes nothing.
    TTransacao& leitura = m_conexao.TransacaoDeLeitura();
    try {
        if (!leitura.Ativa()) leitura.Iniciar();
        Status st;
        Firebird::IStatement* stmt = anexo->prepare(&st, leitura.Handle(), 0, m_textoComando.constData(), SQL_DIALECT_V6,
                                                    Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        ++m_cache->Preparacoes;
        m_comando = stmt;
        m_forma = DescreverComando(stmt);
        if (m_forma->tipo == isc_info_sql_stmt_ddl) {
            // A change of structure is never kept prepared.
            m_comando->free(&st);
            m_comando = nullptr;
            m_forma.reset();
        }
        DevolverComando();
    } catch (const Firebird::FbException& e) {
        EBancoDeDados erro = Converter(e);
        if (m_comando) m_comando->release();
        m_comando = nullptr;
        m_forma.reset();
        m_conexao.EncerrarLeitura();
        // Raised to the caller alone: a statement only prepared ahead has
        // nobody waiting on it, and the query that needs it reports its own.
        throw erro;
    }
}

void TConsulta::Rodar(bool abrir) {
    Fechar();
    Firebird::IAttachment* anexo = m_conexao.AnexoEmUso();
    const bool sobDemanda = abrir && SobDemanda;
    TTransacao* trEmUso = m_transacao ? m_transacao : &m_conexao.Transacao();
    // A read while the connection's writing transaction is idle reads in the
    // connection's read-only transaction: no writing transaction is started
    // and committed only to read (start-up, cards, lists and look-ups read a
    // lot). A cursor kept open, or a read of the monitoring tables, reads in
    // a read-only transaction of its own.
    const bool leituraAvulsa = abrir && !m_transacao && !trEmUso->Ativa() && TextoDeLeitura(m_sqlPosicional);
    bool propria = false;
    if ((sobDemanda && !trEmUso->Ativa()) || (leituraAvulsa && LeMonitoramento(m_sqlPosicional))) {
        m_trPropria = std::make_unique<TTransacao>(m_conexao, TOpcoesTransacao::Leitura());
        trEmUso = m_trPropria.get();
    } else if (leituraAvulsa) {
        trEmUso = &m_conexao.TransacaoDeLeitura();
    } else {
        propria = !trEmUso->Ativa();
    }
    if (!trEmUso->Ativa()) trEmUso->Iniciar();
    m_cache = m_conexao.Comandos();
    Firebird::IStatement* stmt = m_cache->Tomar(m_textoComando, m_geracao, m_forma);
    Firebird::IResultSet* cursor = nullptr;
    bool ddl = false;
    // What a failure leaves: no cursor, no statement kept (nor what it used,
    // in the read transaction), and a transaction begun here rolled back.
    const auto desfazer = [&] {
        if (cursor) cursor->release();
        if (stmt) stmt->release();
        if (trEmUso == &m_conexao.TransacaoDeLeitura()) m_conexao.EncerrarLeitura();
        FecharCursor(false);
        if (propria) {
            try { trEmUso->Rollback(); } catch (...) {}
        }
        Fechar();
    };
    try {
        Status st;
        if (!stmt) {
            m_forma.reset();
            stmt = anexo->prepare(&st, trEmUso->Handle(), 0, m_textoComando.constData(), SQL_DIALECT_V6,
                                  Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            ++m_cache->Preparacoes;
        }
        if (!m_forma) m_forma = DescreverComando(stmt);
        TFormaComando& forma = *m_forma;
        const unsigned tipoStmt = forma.tipo;
        if (leituraAvulsa && !sobDemanda && tipoStmt != isc_info_sql_stmt_select) {
            // Opened, but it writes (a RETURNING, a procedure, a lock): it runs
            // in the connection's transaction, committed at once, as before.
            if (m_trPropria) {
                m_trPropria->Commit();
                m_trPropria.reset();
            }
            trEmUso = &m_conexao.Transacao();
            trEmUso->Iniciar();
            propria = true;
        }
        TTransacao& tr = *trEmUso;
        ddl = tipoStmt == isc_info_sql_stmt_ddl;
        // A change of structure: statements kept prepared, and the reads of
        // the open read transaction, may hold what it changes.
        if (ddl) {
            m_cache->Esvaziar(true);
            m_conexao.EncerrarLeitura();
        }
        // Input message: the described parameters with the wire type of each value.
        TFormaComando::TMensagem* entrada = nullptr;
        const size_t nParams = forma.descrita.colunas.size();
        if (nParams > 0) {
            static const QVariant nulo;
            std::vector<const QVariant*> valores(nParams, &nulo);
            std::vector<QByteArray> bytes(nParams);
            std::vector<TFormaComando::TTipoNoFio> tipos(nParams);
            for (size_t i = 0; i < nParams; ++i) {
                if (i < m_posicaoNaOrdem.size()) valores[i] = &m_params[m_posicaoNaOrdem[i]].Valor();
                bytes[i] = BytesDoValor(*valores[i]);
                tipos[i] = TipoNoFio(forma.descrita.colunas[i], *valores[i], bytes[i]);
            }
            TFormaComando::TMensagem& m = EntradaParaOsTipos(forma, tipos);
            std::fill(m.buf.begin(), m.buf.end(), 0);
            for (size_t i = 0; i < nParams; ++i)
                GravarValor(m.colunas[i], m.buf.data(), *valores[i], bytes[i], anexo, tr.Handle());
            entrada = &m;
        }

        TFormaComando::TMensagem& saida = forma.saida;
        m_nomes = forma.nomes;
        const bool temSaida = !saida.colunas.empty();
        const bool selecao = tipoStmt == isc_info_sql_stmt_select || tipoStmt == isc_info_sql_stmt_select_for_upd;
        auto lerLinha = [&] {
            m_linhas.push_back(LerLinha(saida, anexo, tr.Handle()));
            ++m_buscadas;
        };
        IMessageMetadata* metaEntrada = entrada ? entrada->meta : nullptr;
        void* bufEntrada = entrada ? entrada->buf.data() : nullptr;
        if (selecao) {
            cursor = stmt->openCursor(&st, tr.Handle(), metaEntrada, bufEntrada, saida.meta, 0);
            if (sobDemanda) {
                // The cursor stays open: rows come as they are read, into
                // the statement's own output message.
                m_cursor = cursor;
                cursor = nullptr;
                m_trCursor = &tr;
                m_comando = stmt;
                stmt = nullptr;
            } else {
                while (cursor->fetchNext(&st, saida.buf.data()) == Firebird::IStatus::RESULT_OK) lerLinha();
                cursor->close(&st);
                cursor = nullptr;
            }
        } else {
            stmt->execute(&st, tr.Handle(), metaEntrada, bufEntrada, temSaida ? saida.meta : nullptr,
                          temSaida ? saida.buf.data() : nullptr);
            if (temSaida) lerLinha();
            m_afetados = -1;
        }
        if (stmt) {
            if (ddl) {
                stmt->free(&st);
                m_forma.reset();
            } else {
                m_comando = stmt;  // given back at the next run, Fechar or destruction
            }
            stmt = nullptr;
        }
        if (propria) tr.Commit();
        if (m_trPropria && !m_cursor) FecharCursor(true);
        // A select read to its end has nothing more to ask: its statement
        // goes back at once; an executed one stays for RegistrosAfetados.
        if (selecao && !m_cursor) DevolverComando();
    } catch (const Firebird::FbException& e) {
        EBancoDeDados erro = Converter(e);
        desfazer();
        m_conexao.Falhou(erro);
    } catch (...) {
        desfazer();
        throw;
    }
    m_ativa = abrir || !m_linhas.empty();
    m_linha = 0;
}
