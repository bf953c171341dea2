/*
 * Looks a barcode up in an outside product service, brings its photo, and fills the product being
 * edited. Control runs in three stages: RecusaDaConsultaGTIN decides whether to ask,
 * ExecutarConsultaGTIN does the network work using only what its TTrabalhoGTIN carries, and
 * AplicarRespostaGTIN then writes the answer to the product, using the database for brand and
 * group. Photos from the cache, the network and the user's disk all pass through RecusaDaImagem.
 * The state shared between threads here is the count of exchanges under way.
 */
#include "catalog/ConsultaGTIN.h"

#include "catalog/CadastrosSimples.h"
#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/FotoPessoa.h"
#include "core/data/Segredos.h"
#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/net/PedidoHttp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QUrlQuery>
#include <atomic>

namespace {
const QString kProdutos = QStringLiteral("Produtos");
constexpr qint64 kLimiteResposta = 1024 * 1024;
// One ceiling for three places: the download, the file on disk, and the bytes handed to the
// decoder.
constexpr qint64 kLimiteImagem = 10 * 1024 * 1024;
// Limits each side in pixels, because a small compressed file can unfold into a huge picture: 8000
// × 8000 at 4 bytes a pixel is already 256 million bytes.
constexpr int kLadoMaximo = 8000;
constexpr int kLadoDaFoto = 300;
// Atomic because the exchange's thread changes it while another thread may read it through
// ConsultasGTINEmCurso.
std::atomic<int> g_emCurso{0};

// Keeps a log detail on one line. The CR LF pair is replaced first so that it becomes one space
// instead of two.
QString SemQuebras(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

// Looks only at the three opening bytes, so a truncated JPEG passes; the cache reader also decodes
// the picture. The size test comes first because it guards the indexing.
bool EhJpeg(const QByteArray& b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
           static_cast<unsigned char>(b[2]) == 0xFF;
}

// One decimal with a comma, for the messages: 15728640 bytes become "15,0".
QString Megas(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1).replace('.', ','); }

// The photo's cache file; empty for a code that is not made of digits (the
// code names the file: nothing else may).
QString ArquivoDoCache(const QString& gtin) {
    // More than 14 digits also gives an empty name, which BaixarFotoProduto takes as "no cache"
    // both when reading and when writing.
    if (gtin.isEmpty() || !EhSoNumero(gtin) || gtin.size() > 14) return {};
    return PastaDoPrograma::Arquivo(QStringLiteral("imgProdutos/") + gtin + QStringLiteral(".jpg"));
}

// Passes through text with six decimals, so the binary tail of a double does not reach the
// Decimal: 0.1 + 0.2 arrives as 0.300000. A text that Decimal refuses gives an invalid QVariant.
QVariant Numero(double v) {
    const std::optional<Decimal> d = Decimal::Ler(QString::number(v, 'f', 6));
    return d ? QVariant::fromValue(*d) : QVariant();
}

void Definir(TProdutoEmEdicao& p, const QStringList& manter, const QString& coluna, const QVariant& valor) {
    if (manter.contains(coluna)) return;
    p.Definir(coluna, valor);
}

// Finds the code by name and creates the record when there is none. Returns 0 for a blank name or
// a refused record; `criado` becomes true only once the new record was accepted.
int CodigoPeloNome(TDados& d, TTipoCadastro tipo, const QString& nome, bool& criado) {
    criado = false;
    // Cut to 35 before the search as well as before the insert. Searching by the full name would
    // miss the shortened record made earlier and create it again at each look-up.
    const QString limpo = nome.trimmed().left(35);
    if (limpo.isEmpty()) return 0;
    const bool grupo = tipo == TTipoCadastro::Grupo;
    // Groups are searched within the logged-in company, brands across the whole table; hence EMP
    // is bound only for a group.
    TConsulta q(d.Conexao, grupo ? QStringLiteral("select CODIGO from GRUPO where EMPRESA = :EMP and upper(trim(DESCRICAO)) = :NOME")
                                 : QStringLiteral("select CODIGO from MARCA where upper(trim(DESCRICAO)) = :NOME"));
    q.Param(QStringLiteral("NOME")).ComoTexto(limpo.toUpper());
    if (grupo) q.Param(QStringLiteral("EMP")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    if (!q.Vazia()) return q.Campo(0).ComoInteiro();
    TRegistroSimples r = NovoRegistro(d, tipo);
    r.Descricao = limpo;
    const TRecusaCadastro recusa = GravarRegistro(d, tipo, r);
    if (!recusa.Vazia()) return 0;
    criado = true;
    const int codigo = r.Codigo.toInt();
    if (grupo)
        LogInfo(kProdutos, QStringLiteral("Grupo criado pela consulta"),
                QStringLiteral("%1 - %2 (empresa %3)").arg(codigo).arg(limpo).arg(d.idEmpresa));
    else
        LogInfo(kProdutos, QStringLiteral("Marca criada pela consulta"), QStringLiteral("%1 - %2").arg(codigo).arg(limpo));
    return codigo;
}

// Used for both the direct fetch and the proxy, so the same size limit holds on either route.
TRespostaHttp PedirImagem(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& cabecalhos) {
    TPedidoHttp p;
    p.Url = url;
    p.Cabecalhos = cabecalhos;
    p.LimiteBytes = kLimiteImagem;
    return ExecutarPedidoHttp(p);
}
}  // namespace

// A missing key reads as an empty text, which is how each service stays off. Slashes at the end of
// Api are dropped because the exchange appends "/gtins/" to it: an ending "v1//" becomes "v1".
TServicosGTIN ServicosGTINDaInstalacao() {
    QSettings ini(PastaDoPrograma::Arquivo(QStringLiteral("Servicos.ini")), QSettings::IniFormat);
    auto valor = [&ini](const char* chave) { return ini.value(QStringLiteral("Consultas/") + QLatin1String(chave)).toString().trimmed(); };
    TServicosGTIN s;
    s.Api = valor("GTIN");
    s.PaginaProduto = valor("GTIN_PAGINA");
    s.ProxyImagem = valor("PROXY_IMAGEM");
    s.BuscaImagem = valor("BUSCA_IMAGEM");
    while (s.Api.endsWith(QLatin1Char('/'))) s.Api.chop(1);
    return s;
}

// ExecutarConsultaGTIN repeats none of these checks and builds its address straight from the code
// and Api, so this has to be asked first.
TRecusaGTIN RecusaDaConsultaGTIN(const QString& gtin, const QString& token, const TServicosGTIN& servicos) {
    if (gtin.isEmpty() || !EhSoNumero(gtin))
        return {QStringLiteral("Código de barras"), QStringLiteral("Digite um código de barras válido (somente números).")};
    // Comes before the token check, so a shop's own code gets its own explanation even where no
    // token is registered.
    if (CodigoDeCirculacaoRestrita(gtin))
        return {QStringLiteral("Código interno"),
                QStringLiteral("Este código de barras foi gerado pelo próprio sistema, ou é etiqueta de balança, e não existe "
                               "na base da Cosmos. A consulta não foi feita para não gastar a cota do dia.")};
    if (token.trimmed().isEmpty())
        return {QStringLiteral("Consulta indisponível"),
                QStringLiteral("O token da Cosmos não está configurado. Sem ele o sistema não consegue buscar os dados do "
                               "produto pelo código de barras.\r\nCadastre o token em Configurações > Central de "
                               "Configurações > Estoque e produtos > Cadastro e compra.")};
    if (servicos.Api.isEmpty())
        return {QStringLiteral("Consulta indisponível"),
                QStringLiteral("A consulta de produtos pelo código de barras não está ligada neste computador: falta o "
                               "endereço do serviço no arquivo Servicos.ini da pasta do sistema (seção [Consultas], "
                               "chave GTIN).")};
    return {};
}

// Reads the database, so it is called before the exchange, which receives the result in
// TTrabalhoGTIN::Token. No company row or a NULL column gives an empty token, which
// RecusaDaConsultaGTIN then reports.
QString TokenGTINDaEmpresa(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select TOKEN_COSMOS from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    if (q.Vazia() || q.Campo(0).EhNulo()) return {};
    return LerSegredoOuVazio(q.Campo(0).ComoTexto(), QStringLiteral("EMPRESA.TOKEN_COSMOS"), kProdutos).trimmed();
}

// Gives a text for any status: 503 falls in the 5xx range and says the service is down, while 418
// reaches the last line with its number.
QString TextoDaRecusaGTIN(int status) {
    switch (status) {
    case 401:
        return QStringLiteral("A Cosmos recusou o token desta empresa. Confira o token em Configurações > Central de "
                              "Configurações > Estoque e produtos > Cadastro e compra.");
    case 403:
        return QStringLiteral("O token desta empresa não tem permissão para esta consulta. Confira o plano contratado na Cosmos.");
    case 404:
        return QStringLiteral("Este código de barras não existe na base da Cosmos. Preencha os dados do produto à mão.");
    case 429:
        return QStringLiteral("A Cosmos recusou a consulta: o limite de consultas do plano desta conta foi atingido.\r\nEm "
                              "plano com franquia diária ela volta no dia seguinte. Se a recusa continuar, confira o plano "
                              "e o consumo da conta no site da Cosmos: a consulta pela API depende do plano contratado.\r\n"
                              "Preencha os dados do produto à mão, ou use a busca de NCM pela descrição, que não depende da "
                              "Cosmos.");
    default:
        break;
    }
    if (status >= 500 && status <= 599)
        return QStringLiteral("A Cosmos está fora do ar neste momento. Tente de novo mais tarde (erro %1).").arg(status);
    return QStringLiteral("A consulta não foi respondida pela Cosmos (erro %1). Preencha os dados à mão.").arg(status);
}

int ConsultasGTINEmCurso() { return g_emCurso.load(); }

void ExecutarConsultaGTIN(TTrabalhoGTIN& t, const std::function<void(const QString&, const QString&)>& aoAvancar) {
    ++g_emCurso;
    // The destructor lowers the count on every way out, including the early returns and an
    // exception, so the count cannot stay raised after an exchange ends.
    struct TFim {
        ~TFim() { --g_emCurso; }
    } fim;
    // Calling an empty std::function throws, and the callback is optional, hence the test.
    auto avancar = [&](const QString& titulo, const QString& detalhe) {
        if (aoAvancar) aoAvancar(titulo, detalhe);
    };
    try {
        TPedidoHttp p;
        p.Url = QUrl(t.Servicos.Api + QStringLiteral("/gtins/") + t.Gtin + QStringLiteral(".json"));
        p.Cabecalhos = {{"X-Cosmos-Token", t.Token.toUtf8()},
                        {"User-Agent", "Cosmos-API-Request"},
                        {"Content-Type", "application/json;charset=UTF-8"},
                        {"Accept", "application/json"}};
        p.EsperaConexaoMs = 5000;
        p.EsperaLeituraMs = 10000;
        p.LimiteBytes = kLimiteResposta;
        p.SoTls12 = true;
        avancar(QStringLiteral("Consultando o produto"), QStringLiteral("Procurando %1 na base da Cosmos").arg(t.Gtin));
        const TRespostaHttp r = ExecutarPedidoHttp(p);
        // Tested before the status, since a failed connection brings no HTTP answer to judge. The
        // user gets a plain sentence; the technical cause goes to the log.
        if (!r.ErroDeRede.isEmpty()) {
            t.Erro = QStringLiteral("Não foi possível falar com a Cosmos. Verifique a conexão com a internet e tente de novo.");
            LogErro(kProdutos, QStringLiteral("Falha de conexão na consulta Cosmos"), r.ClasseDoErro + QStringLiteral(": ") + r.ErroDeRede);
            return;
        }
        if (r.Status < 200 || r.Status > 299) {
            t.Erro = TextoDaRecusaGTIN(r.Status);
            LogAviso(kProdutos, QStringLiteral("Consulta Cosmos recusada"),
                     QStringLiteral("HTTP %1 - GTIN %2 - %3").arg(r.Status).arg(t.Gtin, SemQuebras(t.Erro.left(200))));
            return;
        }
        t.Resposta = r.Corpo;
        // Set before the photo is tried: a product whose photo cannot be fetched is still a
        // successful look-up, with Foto left empty.
        t.Sucesso = true;
        const QJsonDocument doc = QJsonDocument::fromJson(r.Corpo);
        // A body that does not parse to an object yields no address, and the photo step is
        // skipped.
        const QString url = doc.isObject() ? UrlDaFotoGTIN(doc.object()) : QString();
        if (!url.isEmpty()) {
            avancar(QStringLiteral("Baixando a foto do produto"), QStringLiteral("Código de barras ") + t.Gtin);
            t.Foto = BaixarFotoProduto(url, t.Gtin, t.Servicos, t.ArquivoFoto);
        }
    } catch (const std::exception& e) {
        // The exception may come after Sucesso was already set to true, so it is taken back here.
        t.Sucesso = false;
        t.Erro = QStringLiteral("Não foi possível falar com a Cosmos. Verifique a conexão com a internet e tente de novo.");
        LogErro(kProdutos, QStringLiteral("Falha de conexão na consulta Cosmos"), QString::fromUtf8(e.what()));
    }
}

// toString gives an empty text for a member that is absent, null or not a string, so all of these
// fall through to the thumbnail. With neither member the result is empty.
QString UrlDaFotoGTIN(const QJsonObject& o) {
    QString url = o.value(QStringLiteral("gtin_picture")).toString().trimmed();
    if (url.isEmpty()) url = o.value(QStringLiteral("thumbnail")).toString().trimmed();
    if (url.startsWith(QLatin1String("//")) && !url.contains(QLatin1String("http"))) url.prepend(QStringLiteral("https:"));
    return url;
}

// Copies the answer into the edited product column by column and collects the lines to show the
// user. Brand and group may insert records through `d`, so this belongs on the thread that owns
// the connection, after the exchange has ended.
TResultadoGTIN AplicarRespostaGTIN(TDados& d, TProdutoEmEdicao& p, const QJsonObject& o, const QStringList& manter) {
    TResultadoGTIN r;
    auto texto = [](const QJsonValue& v) { return v.toString().trimmed(); };
    if (o.contains(QStringLiteral("description")))
        Definir(p, manter, QStringLiteral("DESCRICAO"), o.value(QStringLiteral("description")).toString().left(100));
    const QJsonObject ncm = o.value(QStringLiteral("ncm")).toObject();
    if (ncm.contains(QStringLiteral("code"))) {
        const QString codigo = texto(ncm.value(QStringLiteral("code")));
        Definir(p, manter, QStringLiteral("NCM"), codigo);
        const QString desc = ncm.value(QStringLiteral("full_description")).toString();
        if (!desc.trimmed().isEmpty()) r.Detalhes << QStringLiteral("NCM %1: %2").arg(codigo, desc.left(150));
    }
    const QJsonObject cest = o.value(QStringLiteral("cest")).toObject();
    if (cest.contains(QStringLiteral("code"))) {
        const QJsonValue v = cest.value(QStringLiteral("code"));
        // The code may arrive as text or as a number. The cast to an integer matters:
        // QString::number on the double 1234567 would write "1.23457e+06".
        const QString codigo = v.isDouble() ? QString::number(qint64(v.toDouble())) : texto(v);
        Definir(p, manter, QStringLiteral("CEST"), codigo);
        const QString desc = cest.value(QStringLiteral("description")).toString();
        if (!desc.trimmed().isEmpty()) r.Detalhes << QStringLiteral("CEST %1: %2").arg(codigo, desc.left(150));
    }
    // The figure is divided by 1000, so 350 is stored as 0.35. A net weight of zero is accepted if
    // it is a number; the gross weight below must be above zero, which also rules out an absent
    // member, read as 0.
    if (o.value(QStringLiteral("net_weight")).isDouble())
        Definir(p, manter, QStringLiteral("PESO"), Numero(o.value(QStringLiteral("net_weight")).toDouble() / 1000.0));
    if (o.value(QStringLiteral("gross_weight")).toDouble() > 0)
        Definir(p, manter, QStringLiteral("PESO_B"), Numero(o.value(QStringLiteral("gross_weight")).toDouble() / 1000.0));
    // The first positive price wins, in this order: with avg_price 0, price 7.5 and max_price 9,
    // PR_VENDA becomes 7.5. If none is positive the column is left alone.
    for (const char* preco : {"avg_price", "price", "max_price"}) {
        const double v = o.value(QLatin1String(preco)).toDouble();
        if (v > 0) {
            Definir(p, manter, QStringLiteral("PR_VENDA"), Numero(v));
            break;
        }
    }
    const QString marca = texto(o.value(QStringLiteral("brand")).toObject().value(QStringLiteral("name")));
    // `manter` is tested here, before the search, and not left to Definir: MarcaPeloNome can
    // create a brand, and a column the user already filled must not leave a new record behind. The
    // group follows the same rule.
    if (!marca.isEmpty() && !manter.contains(QStringLiteral("FK_MARCA"))) {
        bool criada = false;
        const int codigo = MarcaPeloNome(d, marca, criada);
        // Code 0 means no brand was found or created; the product keeps the one it had.
        if (codigo > 0) {
            p.Definir(QStringLiteral("FK_MARCA"), codigo);
            r.MarcaOuGrupo = true;
            r.Detalhes << QStringLiteral("Marca: ") + marca + (criada ? QStringLiteral("   (cadastrada agora)") : QString());
        }
    }
    const QString grupo = texto(o.value(QStringLiteral("category")).toObject().value(QStringLiteral("description")));
    if (!grupo.isEmpty() && !manter.contains(QStringLiteral("GRUPO"))) {
        bool criado = false;
        const int codigo = GrupoPeloNome(d, grupo, criado);
        if (codigo > 0) {
            p.Definir(QStringLiteral("GRUPO"), codigo);
            r.MarcaOuGrupo = true;
            r.Detalhes << QStringLiteral("Grupo: ") + grupo + (criado ? QStringLiteral("   (cadastrado agora)") : QString());
        }
    }
    // Only the first entry is read, and only to inform the user; no column changes. A type "CX"
    // with quantity 12 gives "Embalagem: CX com 12 unidades", and a quantity of 1 without a type
    // gives no line.
    const QJsonArray gtins = o.value(QStringLiteral("gtins")).toArray();
    if (!gtins.isEmpty() && gtins.first().isObject()) {
        const QJsonObject unidade = gtins.first().toObject().value(QStringLiteral("commercial_unit")).toObject();
        const QString tipo = texto(unidade.value(QStringLiteral("type_packaging")));
        const int quantidade = unidade.value(QStringLiteral("quantity_packaging")).toInt();
        if (!tipo.isEmpty() || quantidade > 1)
            r.Detalhes << QStringLiteral("Embalagem: ") + tipo +
                              (quantidade >= 2 ? QStringLiteral(" com %1 unidades").arg(quantidade) : QString());
    }
    r.UrlFoto = UrlDaFotoGTIN(o);
    return r;
}

int MarcaPeloNome(TDados& d, const QString& nome, bool& criada) { return CodigoPeloNome(d, TTipoCadastro::Marca, nome, criada); }
int GrupoPeloNome(TDados& d, const QString& nome, bool& criado) { return CodigoPeloNome(d, TTipoCadastro::Grupo, nome, criado); }

// Checks run from cheap to costly: byte count, recognised format, declared dimensions, and only
// then the full decoding. `imagem` is written only when the picture is accepted.
QString RecusaDaImagem(const QByteArray& bytes, QImage* imagem) {
    if (bytes.size() > kLimiteImagem)
        return QStringLiteral("A imagem tem %1 MB; o limite é 10 MB.").arg(Megas(bytes.size()));
    // QBuffer wants a non-const array, and QByteArray shares its data, so this copy does not
    // duplicate the bytes. Both it and the buffer must outlive the reader that uses them.
    QByteArray copia = bytes;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    const QString naoAbre = QStringLiteral("O arquivo não é uma imagem que o sistema consiga abrir.");
    if (!leitor.canRead()) return naoAbre;
    // size() takes the dimensions without decoding the pixels, so an oversized picture is refused
    // before memory is spent on it.
    const QSize tamanho = leitor.size();
    if (tamanho.width() > kLadoMaximo || tamanho.height() > kLadoMaximo)
        return QStringLiteral("A imagem tem %1 × %2 pixels; o limite é %3 pixels de cada lado.")
            .arg(tamanho.width())
            .arg(tamanho.height())
            .arg(kLadoMaximo);
    // Has to be set before read(): it applies the orientation stored in the file, without which a
    // phone photo can come out lying on its side.
    leitor.setAutoTransform(true);
    const QImage lida = leitor.read();
    if (lida.isNull()) return naoAbre;
    if (imagem) *imagem = lida;
    return {};
}

// Tries the cache, then the picture's host, then the proxy. What arrives from the network is
// decoded and encoded again, so callers get the program's own JPEG and not the bytes received.
QByteArray BaixarFotoProduto(const QString& url, const QString& gtin, const TServicosGTIN& s, QString& arquivo) {
    // Empty on return means that the photo is not on disk, even if bytes are returned.
    arquivo.clear();
    const QString cache = ArquivoDoCache(gtin);
    if (!cache.isEmpty()) {
        QFile f(cache);
        // A missing file has size 0 and simply fails to open. The size is tested before readAll so
        // that an oversized file is never loaded.
        if (f.size() <= kLimiteImagem && f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            // A damaged cache file is not an error: it falls through to the download, and a good
            // picture then overwrites it.
            if (EhJpeg(bytes) && RecusaDaImagem(bytes).isEmpty()) {
                arquivo = cache;
                return bytes;
            }
        }
    }
    const QUrl endereco(url);
    QString referer = s.PaginaProduto;
    referer.replace(QStringLiteral("{gtin}"), gtin);
    QList<QPair<QByteArray, QByteArray>> cabecalhos = {
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36"},
        {"Accept", "image/avif,image/webp,image/apng,image/svg+xml,image/*,*/*;q=0.8"},
        {"Sec-Fetch-Dest", "image"},
        {"Sec-Fetch-Mode", "no-cors"},
        {"Sec-Fetch-Site", "cross-site"}};
    if (!referer.isEmpty()) cabecalhos.append({"Referer", referer.toUtf8()});
    TRespostaHttp r = PedirImagem(endereco, cabecalhos);
    // The proxy is a second try for a host that did not respond, answered 403 or sent nothing. A
    // 404 with a body is taken as final, and so is an invalid address.
    if ((!r.Respondeu() || r.Status == 403 || r.Corpo.isEmpty()) && !s.ProxyImagem.isEmpty() &&
        r.ClasseDoErro != QLatin1String("EEnderecoInvalido")) {
        QString semEsquema = url;
        semEsquema.remove(QRegularExpression(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption));
        QUrl proxy(s.ProxyImagem);
        QUrlQuery consulta;
        // Encoded beforehand so that the picture's own query does not split the proxy's:
        // "a?b=1&c=2" travels as "a%3Fb%3D1%26c%3D2".
        consulta.addQueryItem(QStringLiteral("url"), QString::fromLatin1(QUrl::toPercentEncoding(semEsquema)));
        for (const auto& [chave, valor] : {std::pair{"w", "500"}, {"output", "jpg"}, {"bg", "white"}, {"q", "95"}, {"we", "1"}})
            consulta.addQueryItem(QLatin1String(chave), QLatin1String(valor));
        // setQuery replaces the whole query, so parameters written in the configured proxy address
        // are not kept.
        proxy.setQuery(consulta);
        r = PedirImagem(proxy, {{"User-Agent", "Mozilla/5.0"}});
    }
    // Judges whichever answer came last, direct or through the proxy; only a 200 with content goes
    // on to the decoder.
    if (r.Status != 200 || r.Corpo.isEmpty()) {
        LogAviso(kProdutos, QStringLiteral("foto do produto nao obtida"),
                 QStringLiteral("GTIN %1 - HTTP %2 %3").arg(gtin).arg(r.Status).arg(r.ErroDeRede));
        return {};
    }
    QImage imagem;
    const QString recusa = RecusaDaImagem(r.Corpo, &imagem);
    QByteArray jpeg;
    // GravarFoto runs only when the picture was accepted, because || stops at the first true side;
    // `imagem` is null otherwise.
    if (!recusa.isEmpty() || !GravarFoto(jpeg, imagem)) {
        LogAviso(kProdutos, QStringLiteral("foto do produto recusada"), QStringLiteral("GTIN %1 - %2").arg(gtin, recusa));
        return {};
    }
    // Failing to store the file does not lose the photo: the bytes are still returned, with
    // `arquivo` left empty, and the next call fetches again.
    if (!cache.isEmpty() && QDir().mkpath(QFileInfo(cache).absolutePath())) {
        QFile f(cache);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(jpeg) == jpeg.size()) arquivo = cache;
    }
    return jpeg;
}

TFotoEscolhida FotoDoArquivo(const QString& arquivo) {
    TFotoEscolhida f;
    const QFileInfo info(arquivo);
    if (!info.isFile()) {
        f.Recusa = QStringLiteral("O arquivo escolhido não existe mais.");
        return f;
    }
    // Asked of the file system before opening, so a huge file is refused without being read into
    // memory.
    if (info.size() > kLimiteImagem) {
        f.Recusa = QStringLiteral("A imagem tem %1 MB; o limite é 10 MB.").arg(Megas(info.size()));
        return f;
    }
    QFile arq(arquivo);
    if (!arq.open(QIODevice::ReadOnly)) {
        f.Recusa = QStringLiteral("O arquivo escolhido não pôde ser lido.");
        return f;
    }
    QImage imagem;
    f.Recusa = RecusaDaImagem(arq.readAll(), &imagem);
    if (!f.Recusa.isEmpty()) return f;
    // The format has no alpha channel, so the white fill is what shows through the transparent
    // parts of a PNG.
    QImage quadro(kLadoDaFoto, kLadoDaFoto, QImage::Format_RGB888);
    quadro.fill(Qt::white);
    QPainter pintor(&quadro);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    // Proportions are not kept: a 600 × 300 picture is squeezed to half its width.
    pintor.drawImage(QRect(0, 0, kLadoDaFoto, kLadoDaFoto), imagem);
    // Painting must be finished before `quadro` is handed on to be encoded.
    pintor.end();
    if (!GravarFoto(f.Jpeg, quadro)) f.Recusa = QStringLiteral("O arquivo não é uma imagem que o sistema consiga abrir.");
    return f;
}

QString EnderecoDaBuscaDeFoto(const TServicosGTIN& s, const QString& descricao) {
    if (s.BuscaImagem.isEmpty()) return {};
    QUrl url(s.BuscaImagem);
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("tbm"), QStringLiteral("isch"));
    // The description is encoded first so that "arroz & feijao" stays one search term instead of
    // ending at the "&".
    consulta.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(descricao.trimmed())));
    url.setQuery(consulta);
    return url.toString(QUrl::FullyEncoded);
}

// Returns 0 both when there is nothing to write and when no other active product has the
// reference. `exceto` is the code of the product left untouched.
int GravarFotoNaReferencia(TDados& d, const QString& referencia, int exceto, const QByteArray& foto) {
    // A blank reference is no reference: it would reach every product without one.
    if (referencia.trimmed().isEmpty() || foto.isEmpty()) return 0;
    int n = 0;
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta q(d.Conexao, QStringLiteral("update PRODUTO set FOTO = :F where REFERENCIA = :R and ATIVO = 'S' and CODIGO <> :C"), &tr);
        q.Param(QStringLiteral("F")).ComoBytes(foto);
        // Compared as received, without trimming; the trim above serves only to detect a blank
        // reference.
        q.Param(QStringLiteral("R")).ComoTexto(referencia);
        q.Param(QStringLiteral("C")).ComoInteiro(exceto);
        q.Executar();
        // Taken inside the body, while the query still exists; `n` lives outside so that the log
        // and the return value can use it.
        n = q.RegistrosAfetados();
    });
    LogInfo(kProdutos, QStringLiteral("foto na referencia"), QStringLiteral("%1 | %2 produto(s)").arg(referencia).arg(n));
    return n;
}
