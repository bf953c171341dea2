/*
 * Turns the bytes of the CSV into text, each line into fields and each acceptable line into a
 * record, then stages the records that pass the filter and swaps them for the rows of the IBPT
 * table. TImportacaoIBPT holds the staged records between two calls: Ler or Preparar fills them
 * and Gravar writes them, refusing until a reading has gone through to the last record. Refused
 * lines are collected beside the records and do not stop the reading. BaixarArquivoIBPT is a
 * separate step that only leaves a file in the local folder; its path still has to be given to
 * Ler.
 */
#include "fiscal/rules/TabelaIBPT.h"

#include "core/log/Log.h"
#include "platform/base/Decimal.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/net/PedidoHttp.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

namespace {
const QString kFiscal = QStringLiteral("Fiscal");
// RecusaDoRegistro and the building of a TRegistroIBPT index the fields up to 12, so the count has
// to be compared with this before either runs.
constexpr int kCampos = 13;

// Splits one line at the semicolons outside double quotes; "" inside quotes is one quote.
QStringList Campos(const QString& linha) {
    QStringList campos;
    QString atual;
    // Decides whether a semicolon separates: a;"b;c";d gives the three fields a, b;c and d. After
    // a quote left open, the semicolons up to the end of the line no longer separate.
    bool aspas = false;
    for (int i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (aspas) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < linha.size() && linha[i + 1] == QLatin1Char('"')) {
                    atual += c;
                    // Steps over the second quote of the pair, which would otherwise be read as
                    // the closing one.
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                atual += c;
            }
        } else if (c == QLatin1Char('"')) {
            aspas = true;
        } else if (c == QLatin1Char(';')) {
            campos << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // The last field has no semicolon after it, so it is added here; a line ending in a semicolon
    // gets an empty last field.
    campos << atual;
    return campos;
}

// One invalid UTF-8 sequence switches the whole content to Latin-1, so a text never mixes the two
// encodings.
QString Decodificar(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts at the assignment to a QString, so hasError has an answer only after
    // this line.
    const QString texto = utf8(bytes);
    if (!utf8.hasError()) return texto;
    // The published files have long come in the Windows Latin encoding.
    return QString::fromLatin1(bytes);
}

// A rate as the database keeps it: a decimal number with a point, at most
// four decimals (the reading refused anything else).
QString Taxa(const QString& texto) {
    const auto d = Decimal::Ler(texto.trimmed());
    if (!d) return QStringLiteral("0");
    // 13.45678 has five decimals and is kept as 13.4568, while 13.45 goes through unrounded.
    return (d->Escala() > 4 ? d->Arredondado(4) : *d).ParaTexto();
}

// Why a record of 13 fields cannot be kept, or empty. The table keeps every
// field as text of a fixed width and readers turn the rates back into
// numbers: a rate that is not a percentage, a table type that is not a whole
// number or a file field wider than its column would either fail the whole
// replacement or be read later as 0.
QString RecusaDoRegistro(const QStringList& c) {
    static const char* const kTaxas[] = {"federal nacional", "federal de importados", "estadual", "municipal"};
    // The rates are fields 4 to 7 counted from 0, but the message counts from 1: i = 2 reads c[6]
    // and names the 7th field. An empty rate is accepted.
    for (int i = 0; i < 4; ++i) {
        const QString t = c[4 + i].trimmed();
        if (t.isEmpty()) continue;
        // Both ends pass: 0 and 100 are accepted, 100.01 is not. The file's text enters the
        // message as the last argument, so a percent sign in it is not taken for a placeholder.
        const auto d = Decimal::Ler(t);
        if (!d || *d < Decimal() || *d > Decimal::DeInteiro(100))
            return QString::fromUtf8("A alíquota %1 (%2º campo) não é um percentual de 0 a 100: \"%3\".")
                .arg(QLatin1String(kTaxas[i]))
                .arg(5 + i)
                .arg(t);
    }
    // toInt gives 0 both for "0" and for a text it cannot read, so only ok tells type 0 from a bad
    // one.
    bool ok = false;
    c[2].trimmed().toInt(&ok);
    if (!ok) return QString::fromUtf8("O tipo da tabela (3º campo) não é um número inteiro: \"%1\".").arg(c[2].trimmed());
    struct TLargura {
        int campo, maximo;
        const char* nome;
    };
    // Positions in the line and widths in characters after trimming. The description (field 3) is
    // absent because LerTextoIBPT cuts it, and the two dates (8 and 9) because Preparar writes
    // them anew from the file's dates.
    static const TLargura kLarguras[] = {{0, 30, "código"}, {1, 6, "Ex"}, {10, 12, "chave"}, {11, 11, "versão"}, {12, 30, "fonte"}};
    for (const TLargura& l : kLarguras)
        if (c[l.campo].trimmed().size() > l.maximo)
            return QString::fromUtf8("O campo %1 (%2º) passa de %3 caracteres.").arg(QString::fromUtf8(l.nome)).arg(l.campo + 1).arg(l.maximo);
    return {};
}

// An empty or unreadable text becomes 0, which is how an NCM with an empty Ex is stored with EX
// "0".
int Inteiro(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? n : 0;
}
}  // namespace

TArquivoIBPT LerTextoIBPT(const QByteArray& conteudo) {
    TArquivoIBPT a;
    QString texto = Decodificar(conteudo);
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 1; i < linhas.size(); ++i) {
        QString linha = linhas[i];
        // The split was made at line feeds, so a Windows file leaves a carriage return here. If it
        // stayed, the empty line that ends the records would not look empty.
        if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        if (linha.isEmpty()) break;
        const QStringList c = Campos(linha);
        // Comes first because the checks below index c up to 12. A refused line is passed over
        // with continue, so the ones after it are still read.
        if (c.size() != kCampos) {
            a.Recusadas << TLinhaRecusadaIBPT{linha, QStringLiteral("A linha tem %1 campos; o leiaute do IBPT tem 13.").arg(c.size())};
            continue;
        }
        if (c[2].trimmed().isEmpty()) {
            a.Recusadas << TLinhaRecusadaIBPT{linha, QStringLiteral("O tipo da tabela (3º campo) está vazio.")};
            continue;
        }
        if (const QString recusa = RecusaDoRegistro(c); !recusa.isEmpty()) {
            a.Recusadas << TLinhaRecusadaIBPT{linha, recusa};
            continue;
        }
        // The description only names the code: a longer one keeps the code, cut to the column.
        TRegistroIBPT r{c[0].trimmed(), c[1].trimmed(), c[2].trimmed(), c[3].trimmed().left(255), c[4].trimmed(), c[5].trimmed(),
                        c[6].trimmed(), c[7].trimmed(), c[8].trimmed(), c[9].trimmed(), c[10].trimmed(), c[11].trimmed(),
                        c[12].trimmed()};
        // The first accepted record sets the file's data: if the first line after the header is
        // refused, they come from the next good one. A date in another format gives an invalid
        // QDate.
        if (a.Registros.isEmpty()) {
            a.Versao = r.Versao;
            a.Chave = r.Chave;
            a.Fonte = r.Fonte;
            a.Inicio = QDate::fromString(r.VigenciaInicio, QStringLiteral("dd/MM/yyyy"));
            a.Fim = QDate::fromString(r.VigenciaFim, QStringLiteral("dd/MM/yyyy"));
        }
        a.Registros << r;
    }
    return a;
}

bool LerArquivoIBPT(const QString& caminho, TArquivoIBPT& arquivo, QString& erro) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = f.errorString();
        return false;
    }
    arquivo = LerTextoIBPT(f.readAll());
    return true;
}

bool RegistroIBPTAceito(const TRegistroIBPT& r) {
    const int tamanho = r.Codigo.size();
    if (tamanho == 8) {
        const QString ex = r.Ex.trimmed();
        bool ok = false;
        // Empty, "0" and "00" keep the NCM and "01" leaves it out. So does "A", for which toInt
        // also gives 0 but sets ok to false; the call stands before ok so that ok is already set
        // when tested.
        return ex.isEmpty() || (ex.toInt(&ok) == 0 && ok);
    }
    return tamanho == 9 || tamanho == 4;
}

TImportacaoIBPT::TLeitura TImportacaoIBPT::Ler(const QString& caminho) {
    // Dropped before the file is opened, so a failed opening cannot leave the previous reading
    // confirmable, although its staged records are still in memory.
    m_completa = false;
    m_erro.clear();
    TArquivoIBPT arquivo;
    if (!LerArquivoIBPT(caminho, arquivo, m_erro)) return TLeitura::NaoAbriu;
    return Preparar(arquivo);
}

TImportacaoIBPT::TLeitura TImportacaoIBPT::Preparar(const TArquivoIBPT& arquivo) {
    m_completa = false;
    m_arquivo = arquivo;
    m_preparados.clear();
    if (arquivo.Registros.isEmpty()) return TLeitura::SemRegistros;
    // Stays set while AoLer runs, so PodeConfirmar answers false to a callback that asks; both
    // ways out of the loop clear it.
    m_ocupada = true;
    const int total = arquivo.Registros.size();
    for (int i = 0; i < total; ++i) {
        const TRegistroIBPT& r = arquivo.Registros[i];
        // Called also for records the filter below drops, so the progress covers the whole file.
        // After a stop the records staged so far remain in the list, and m_completa, still false,
        // keeps Gravar from writing part of a table.
        if (AoLer && !AoLer(i + 1, total, r.Codigo)) {
            m_ocupada = false;
            return TLeitura::Interrompida;
        }
        if (!RegistroIBPTAceito(r)) continue;
        TRegistroIBPT p = r;
        // Validity, key, version and source are the file's, the same on every row.
        p.VigenciaInicio = arquivo.Inicio.toString(QStringLiteral("dd/MM/yyyy"));
        // An invalid date of the file becomes an empty text here; the record's own text is not
        // used in its place.
        p.VigenciaFim = arquivo.Fim.toString(QStringLiteral("dd/MM/yyyy"));
        p.Chave = arquivo.Chave;
        p.Versao = arquivo.Versao;
        p.Fonte = arquivo.Fonte;
        m_preparados << p;
    }
    m_ocupada = false;
    // Reaching the end is enough, even if the filter accepted nothing. MotivoParaNaoGravar then
    // has no objection, and it is PodeConfirmar and Gravar that test for the empty list.
    m_completa = true;
    return TLeitura::Completa;
}

QString TImportacaoIBPT::MotivoParaNaoGravar() const {
    if (m_ocupada) return QString::fromUtf8("A leitura do arquivo ainda não terminou. Aguarde o fim para confirmar.");
    if (!m_completa)
        return QString::fromUtf8("O arquivo não foi lido até o fim. Clique em Atualizar e aguarde a leitura terminar antes de confirmar.");
    return {};
}

int TImportacaoIBPT::Gravar(TConexao& conexao) {
    if (!MotivoParaNaoGravar().isEmpty() || m_preparados.isEmpty())
        throw std::logic_error("a tabela IBPT so e gravada depois de uma leitura completa");
    m_ocupada = true;
    const int total = m_preparados.size();
    TTransacao tr(conexao);
    try {
        tr.Iniciar();
        LogPasso(kFiscal, QStringLiteral("IBPT: trocando a tabela"), QStringLiteral("%1 registro(s) do arquivo").arg(total));
        // Runs under the same transaction as the inserts, so a failure at any row brings the old
        // rows back.
        TConsulta(conexao, QStringLiteral("DELETE FROM IBPT"), &tr).Executar();
        // One statement prepared once and executed for every row, inside the
        // transaction that deleted the old rows.
        TConsulta ins(conexao,
                      QStringLiteral("INSERT INTO IBPT (CODIGO, EX, TIPO, DESCRICAO, NACIONALFEDERAL, IMPORTADOSFEDERAL, "
                                     "ESTADUAL, MUNICIPAL, VIGENCIAINICIO, VIGENCIAFIM, CHAVE, VERSAO, FONTE) VALUES (:CODIGO, "
                                     ":EX, :TIPO, :DESCRICAO, :NAC, :IMP, :EST, :MUN, :INI, :FIM, :CHAVE, :VERSAO, :FONTE)"),
                      &tr);
        for (int i = 0; i < total; ++i) {
            const TRegistroIBPT& r = m_preparados[i];
            if (AoGravar) AoGravar(i + 1, total, r.Codigo);
            ins.Param(QStringLiteral("CODIGO")).ComoTexto(r.Codigo);
            ins.Param(QStringLiteral("EX")).ComoTexto(QString::number(Inteiro(r.Ex)));
            ins.Param(QStringLiteral("TIPO")).ComoTexto(QString::number(Inteiro(r.Tipo)));
            ins.Param(QStringLiteral("DESCRICAO")).ComoTexto(r.Descricao);
            ins.Param(QStringLiteral("NAC")).ComoTexto(Taxa(r.Nacional));
            ins.Param(QStringLiteral("IMP")).ComoTexto(Taxa(r.Importado));
            ins.Param(QStringLiteral("EST")).ComoTexto(Taxa(r.Estadual));
            ins.Param(QStringLiteral("MUN")).ComoTexto(Taxa(r.Municipal));
            ins.Param(QStringLiteral("INI")).ComoTexto(r.VigenciaInicio);
            ins.Param(QStringLiteral("FIM")).ComoTexto(r.VigenciaFim);
            ins.Param(QStringLiteral("CHAVE")).ComoTexto(r.Chave);
            ins.Param(QStringLiteral("VERSAO")).ComoTexto(r.Versao);
            ins.Param(QStringLiteral("FONTE")).ComoTexto(r.Fonte);
            ins.Executar();
        }
        tr.Commit();
    } catch (const std::exception& e) {
        // Iniciar itself may be what failed, so the rollback is made only when a transaction is
        // open.
        if (tr.Ativa()) tr.Rollback();
        // Cleared before the error goes on, or every later Gravar would be refused; the staged
        // records remain, so the writing can be tried again.
        m_ocupada = false;
        LogErro(kFiscal, QStringLiteral("IBPT: a gravacao falhou e a tabela anterior foi mantida"), MensagemDaExcecao(e));
        throw;
    }
    m_ocupada = false;
    return total;
}

QString NomeDoArquivoIBPT(const QString& uf) {
    // " sp " gives TabelaIBPTaxSP.csv.
    return QStringLiteral("%1%2%3").arg(QStringLiteral("TabelaIBPTax"), uf.trimmed().toUpper(), QStringLiteral(".csv"));
}

QString PastaIBPT() {
    const QString pasta = PastaDoPrograma::Arquivo(QStringLiteral("IBPT"));
    QDir().mkpath(pasta);
    return pasta;
}

QString EnderecoDoArquivoIBPT(const QString& pasta, const QString& uf) {
    // No separator is put between the two parts, so the folder has to end in a slash: tabelas/
    // with sp gives tabelas/TabelaIBPTaxSP.csv.
    return (pasta.trimmed() + NomeDoArquivoIBPT(uf)).trimmed();
}

bool BaixarArquivoIBPT(const QString& pasta, const QString& uf, QString& caminho, QString& erro) {
    caminho.clear();
    TPedidoHttp pedido;
    pedido.Url = QUrl(EnderecoDoArquivoIBPT(pasta, uf));
    pedido.EsperaConexaoMs = 15000;
    pedido.EsperaLeituraMs = 30000;
    pedido.LimiteBytes = kLimiteArquivoIBPT;
    const TRespostaHttp r = ExecutarPedidoHttp(pedido);
    // Asked before the general network error, so that a file over the limit gets the message with
    // the size, 64 MB.
    if (r.ClasseDoErro == QLatin1String("ERespostaGrande")) {
        erro = QString::fromUtf8("O arquivo de %1 passa de %2 MB, maior que qualquer tabela do IBPT: nada foi gravado.")
                   .arg(pedido.Url.toString())
                   .arg(kLimiteArquivoIBPT / (1024 * 1024));
        return false;
    }
    if (!r.ErroDeRede.isEmpty()) {
        erro = QString::fromUtf8("O download falhou (%1): %2").arg(pedido.Url.toString(), r.ErroDeRede);
        return false;
    }
    if (r.Status != 200) {
        erro = QString::fromUtf8("O servidor respondeu HTTP %1 para %2.").arg(r.Status).arg(pedido.Url.toString());
        return false;
    }
    const QString destino = QDir(PastaIBPT()).filePath(NomeDoArquivoIBPT(uf));
    QSaveFile f(destino);
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a write that
    // fails half way leaves an earlier file of the same name as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(r.Corpo) != r.Corpo.size() || !f.commit()) {
        erro = QString::fromUtf8("Não foi possível gravar %1: %2").arg(destino, f.errorString());
        return false;
    }
    caminho = destino;
    return true;
}
