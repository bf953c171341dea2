#include "purchases/manifesto/NotasRecebidas.h"

#include "core/data/Dados.h"
#include "core/data/Formatacao.h"
#include "core/data/Permissoes.h"
#include "core/data/Validacao.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/DmNFe.h"
#include "platform/base/Decimal.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/DistribuicaoDFe.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/EsquemaFiscal.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <cmath>

namespace {
const QString kArea = QStringLiteral("Manifesto");
constexpr int kCiclos = 20;
constexpr int kMinutosDePausa = 60;

// The pause the service imposes after "nothing new" belongs to the running
// program: every window of it shares it, and so does the scan in progress
// of each company (a second window must not scan the same company at once).
QMutex travaPrograma;
QString cnpjSemNovidade;
QDateTime momentoSemNovidade;
QSet<int> empresasEmVarredura;

qint64 ComoNSU(const QString& t) {
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString Situacao(int cSit) {
    switch (cSit) {
    case 0: return QStringLiteral("AUTORIZADA");
    case 1: return QStringLiteral("DENEGADA");
    case 2: return QStringLiteral("CANCELADA");
    case 3: return QStringLiteral("ENCERRADA");
    }
    return QString::number(cSit);
}

// One scan per company in this program, released however the scan ends.
struct TVarreduraDaEmpresa {
    int empresa;
    bool livre;
    explicit TVarreduraDaEmpresa(int e) : empresa(e) {
        QMutexLocker l(&travaPrograma);
        livre = !empresasEmVarredura.contains(e);
        if (livre) empresasEmVarredura.insert(e);
    }
    ~TVarreduraDaEmpresa() {
        if (!livre) return;
        QMutexLocker l(&travaPrograma);
        empresasEmVarredura.remove(empresa);
    }
};
}  // namespace

TNotasRecebidas::TNotasRecebidas(TDados& dados, TdmNFe& nfe) : d(dados), m_nfe(nfe) {}

void TNotasRecebidas::EsquecerPausa() {
    QMutexLocker l(&travaPrograma);
    cnpjSemNovidade.clear();
    momentoSemNovidade = {};
}

void TNotasRecebidas::Mensagem(const QString& texto) { Informar(QStringLiteral("Manifesto de Documentos Fiscais"), texto); }

QString TNotasRecebidas::Aviso() const {
    if (!m_homologacao) return {};
    return QString::fromUtf8(
        "\r\n\r\nATENÇÃO: o sistema está no ambiente de HOMOLOGAÇÃO (testes).\r\nAí a SEFAZ não tem notas reais — nenhuma "
        "nota dos seus fornecedores vai aparecer aqui, por mais que você consulte.\r\n\r\nPara receber de verdade: "
        "Configurações > Central de Configurações > Documentos fiscais > Certificado e Sefaz > Ambiente da Sefaz = Produção.");
}

QString TNotasRecebidas::TraduzirRetornoDistribuicao(int cStat, const QString& motivo, bool homologacao) {
    const QString aviso = homologacao
                              ? QString::fromUtf8("\r\n\r\nATENÇÃO: o sistema está no ambiente de HOMOLOGAÇÃO (testes).\r\nAí a "
                                                  "SEFAZ não tem notas reais — nenhuma nota dos seus fornecedores vai aparecer "
                                                  "aqui, por mais que você consulte.\r\n\r\nPara receber de verdade: "
                                                  "Configurações > Central de Configurações > Documentos fiscais > Certificado "
                                                  "e Sefaz > Ambiente da Sefaz = Produção.")
                              : QString();
    QString texto;
    bool detalhe = false;
    if (cStat <= 0)
        texto = QString::fromUtf8("A SEFAZ não respondeu.\r\n\r\nConfira o certificado digital (validade e senha) e a conexão com a internet.");
    else if (cStat == 108 || cStat == 109)
        texto = QString::fromUtf8("O serviço da SEFAZ está fora do ar neste momento.\r\nTente novamente mais tarde.");
    else if (cStat == 137)
        texto = QStringLiteral("Nenhum documento novo para este CNPJ.") + aviso;
    else if (cStat == 217)
        texto = QString::fromUtf8("A SEFAZ não encontrou nenhuma NF-e com essa chave de acesso.\r\n\r\nConfira os 44 dígitos. Se a "
                                  "chave estiver certa, a nota pode ainda não ter sido autorizada.") + aviso;
    else if (cStat == 589) {
        texto = QString::fromUtf8("O sistema pediu um número de sequência (NSU) maior que o último que existe na SEFAZ.\r\nIsso "
                                  "costuma acontecer depois de restaurar um backup antigo do banco.");
        detalhe = true;
    } else if (cStat == 656)
        texto = QString::fromUtf8("Tudo o que estava disponível já foi buscado.\r\n\r\nQuando não há documento novo, a SEFAZ pede "
                                  "um intervalo de 1 hora até a próxima consulta. É só voltar aqui mais tarde — nada foi perdido.");
    else {
        texto = QString::fromUtf8("A SEFAZ não aceitou a consulta.");
        detalhe = true;
    }
    if (detalhe && !motivo.trimmed().isEmpty())
        texto += QStringLiteral("\r\n\r\nRetorno da SEFAZ: %1 - %2").arg(cStat).arg(motivo.trimmed());
    return texto;
}

int TNotasRecebidas::CodigoDaUF() {
    auto q = d.ConsultaDoConfirmado(QStringLiteral("select ID_UF from EMPRESA where CODIGO = :E"));
    q->Param("E").ComoInteiro(d.idEmpresa);
    q->Abrir();
    return q->Vazia() ? 0 : q->Campo("ID_UF").ComoInteiro();
}

QString TNotasRecebidas::CnpjDaEmpresa() {
    auto q = d.ConsultaDoConfirmado(QStringLiteral("select CNPJ from EMPRESA where CODIGO = :E"));
    q->Param("E").ComoInteiro(d.idEmpresa);
    q->Abrir();
    return q->Vazia() ? QString() : q->Campo("CNPJ").ComoTexto().trimmed();
}

void TNotasRecebidas::AvancarUltimoNSU(const QString& nsu, int empresa) {
    const QString n = nsu.trimmed();
    if (n.isEmpty() || ComoNSU(n) <= 0) return;
    // Compared as numbers in the statement itself: two computers advancing
    // at once never move the cursor back.
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta q(d.Conexao,
                    "update EMPRESA set ULTIMONSU = :N where CODIGO = :E and "
                    "cast(coalesce(nullif(trim(ULTIMONSU), ''), '0') as bigint) < :V",
                    &tr);
        q.Param("N").ComoTexto(n);
        q.Param("E").ComoInteiro(empresa);
        q.Param("V").ComoInteiro(ComoNSU(n));
        q.Executar();
    });
}

bool TNotasRecebidas::InserirResumo(const TRetornoDistribuicao& r, size_t i, bool limpar) {
    const TDocumentoDFe& doc = r.documentos[i];
    const QString chave = SoAlfanumericoMaiusculo(doc.chDFe).trimmed();
    {
        auto q = d.ConsultaDoConfirmado(QStringLiteral("select FK_EMPRESA, NSU from NFE_MANIFESTO where CHAVE = :C"));
        q->Param("C").ComoTexto(chave);
        q->Abrir();
        if (!q->Vazia()) {
            AvancarUltimoNSU(q->Campo("NSU").ComoTexto(), q->Campo("FK_EMPRESA").ComoInteiro());
            return false;
        }
    }
    QString cnpj = doc.CNPJ, nsu = doc.NSU;
    if (limpar) {
        cnpj = SoAlfanumericoMaiusculo(cnpj).trimmed();
        nsu.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    }
    try {
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TConsulta q(d.Conexao,
                        "insert into NFE_MANIFESTO (CODIGO, NUMERO, CHAVE, SERIE, NOME, CNPJ, IE, NSU, DT_ENTRADA, DT_EMISSAO, "
                        "SITUACAO, FK_EMPRESA, FK_USUARIO, VALOR) values (:CODIGO, :NUMERO, :CHAVE, :SERIE, :NOME, :CNPJ, :IE, "
                        ":NSU, :DT_ENTRADA, :DT_EMISSAO, 'P', :EMPRESA, :USUARIO, :VALOR)",
                        &tr);
            q.Param("CODIGO").ComoInteiro(d.Numerador(QStringLiteral("NFE_MANIFESTO"), QStringLiteral("CODIGO"), QStringLiteral("N")));
            q.Param("NUMERO").ComoTexto(chave.mid(25, 9));
            q.Param("CHAVE").ComoTexto(chave);
            q.Param("SERIE").ComoTexto(chave.mid(22, 3));
            q.Param("NOME").ComoTexto(doc.xNome.left(50));
            q.Param("CNPJ").ComoTexto(cnpj.left(20));
            q.Param("IE").ComoTexto(doc.IE.left(20));
            q.Param("NSU").ComoTexto(nsu.left(20));
            q.Param("DT_ENTRADA").ComoData(Relogio::Agora().date());
            if (doc.dhEmi.isValid()) q.Param("DT_EMISSAO").ComoData(doc.dhEmi.toLocalTime().date());
            else q.Param("DT_EMISSAO").Nulo();
            q.Param("EMPRESA").ComoInteiro(d.idEmpresa);
            q.Param("USUARIO").ComoInteiro(d.idUsuario);
            q.Param("VALOR").ComoDecimal(Decimal::Ler(doc.vNF).value_or(Decimal()));
            q.Executar();
        });
    } catch (const std::exception& e) {
        // Another computer listed the same key a moment ago.
        if (EhConflitoDeGravacao(e)) return false;
        throw;
    }
    return true;
}

TNotasRecebidas::TLote TNotasRecebidas::BuscarLoteDistribuicao(const QString& cUF, const QString& cnpj, const QString& cursor) {
    TLote lote;
    TRetornoDistribuicao r;
    try {
        r = m_nfe.DistribuicaoPorNSU(cUF, cnpj, ComoNSU(cursor));
    } catch (const ErroComunicacaoSefaz& e) {
        lote.motivo = e.Mensagem();
        LogErro(kArea, QStringLiteral("consulta recusada pela SEFAZ"),
                QStringLiteral("cStat %1 | %2 | %3").arg(0).arg(lote.motivo, e.Mensagem()));
        throw;
    } catch (const ErroXml& e) {
        // An answer whose documents cannot be read is a refused answer, never a half-stored batch.
        lote.motivo = e.Mensagem();
        LogErro(kArea, QStringLiteral("consulta recusada pela SEFAZ"), QStringLiteral("cStat %1 | %2 | %3").arg(999).arg(lote.motivo, e.Mensagem()));
        lote.cStat = 999;
        return lote;
    }
    lote.cStat = r.cStat;
    lote.motivo = r.xMotivo.trimmed();
    lote.ultNSU = r.ultNSU;
    lote.maxNSU = r.maxNSU;
    lote.documentos = static_cast<int>(r.documentos.size());
    if (r.cStat == 137) {
        AvancarUltimoNSU(r.ultNSU, d.idEmpresa);
        LogInfo(kArea, QStringLiteral("nada novo, cursor avancado"), QStringLiteral("cursor em %1 (maxNSU %2)").arg(r.ultNSU, r.maxNSU));
        lote.ok = true;
        return lote;
    }
    if (r.cStat != 138) {
        if (r.cStat == 656)
            LogAviso(kArea, QStringLiteral("SEFAZ pediu intervalo entre consultas"), QStringLiteral("cStat %1 | %2").arg(r.cStat).arg(lote.motivo));
        else
            LogErro(kArea, QStringLiteral("consulta recusada pela SEFAZ"), QStringLiteral("cStat %1 | %2 | ").arg(r.cStat).arg(lote.motivo));
        return lote;
    }
    int novos = 0, tinha = 0, outros = 0;
    try {
        for (size_t i = 0; i < r.documentos.size(); ++i) {
            const TDocumentoDFe& doc = r.documentos[i];
            if (!doc.EhResumoNFe() || !doc.valido || doc.chDFe.isEmpty()) {
                if (doc.EhResumoNFe() && !doc.valido)
                    LogAviso(kArea, QStringLiteral("resumo fora do schema"), QStringLiteral("NSU %1 | %2").arg(doc.NSU, doc.erro));
                ++outros;
                continue;
            }
            if (InserirResumo(r, i, false)) ++novos;
            else ++tinha;
        }
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("consulta recusada pela SEFAZ"),
                QStringLiteral("cStat %1 | %2 | %3").arg(r.cStat).arg(lote.motivo, QString::fromUtf8(e.what())));
        lote.ok = false;
        return lote;
    }
    AvancarUltimoNSU(r.ultNSU, d.idEmpresa);
    LogInfo(kArea, QStringLiteral("lote gravado"),
            QStringLiteral("recebidos %1 = novos %2 + ja tinha %3 + outros %4 | cursor em %5")
                .arg(lote.documentos).arg(novos).arg(tinha).arg(outros).arg(r.ultNSU));
    lote.ok = true;
    return lote;
}

void TNotasRecebidas::Buscar(const std::function<void(int)>& esperar) {
    const QString cnpj = CnpjDaEmpresa();
    {
        QMutexLocker l(&travaPrograma);
        if (momentoSemNovidade.isValid() && cnpjSemNovidade.compare(cnpj, Qt::CaseInsensitive) == 0) {
            const qint64 passados = momentoSemNovidade.secsTo(Relogio::Agora()) / 60;
            const qint64 faltam = kMinutosDePausa - passados;
            if (faltam > 0) {
                const QString desde = momentoSemNovidade.toString(QStringLiteral("hh:mm"));
                l.unlock();
                LogAviso(kArea, QStringLiteral("busca bloqueada pelo intervalo obrigatorio"),
                         QStringLiteral("faltam %1 minuto(s) desde %2").arg(faltam).arg(desde));
                Mensagem(QString::fromUtf8("A SEFAZ já respondeu que NÃO há documento novo para este CNPJ.\r\n\r\n") +
                         QString::fromUtf8("Ela exige %1 minutos entre consultas nessa situação. Faltam %2 minuto(s).")
                             .arg(kMinutosDePausa).arg(faltam) +
                         "\r\n\r\n" + QStringLiteral("Insistir antes disso faz a SEFAZ bloquear o CNPJ por uma hora (Consumo Indevido).") +
                         "\r\n" + QString::fromUtf8("Se você JÁ TEM a chave de uma nota, use o F2 · Por Chave: essa consulta é direta e não entra nessa regra."));
                return;
            }
        }
    }
    TVarreduraDaEmpresa varredura(d.idEmpresa);
    if (!varredura.livre) {
        Mensagem(QString::fromUtf8("Já há uma busca de notas da SEFAZ em andamento para esta empresa neste computador."));
        return;
    }
    m_homologacao = m_nfe.AmbienteNFe() != 1;
    const QDateTime inicio = LogInicio(kArea, QStringLiteral("consulta de notas na SEFAZ"));
    const QString cUF = QString::number(CodigoDaUF());
    QString cursor;
    {
        auto q = d.ConsultaDoConfirmado(QStringLiteral("select ULTIMONSU from EMPRESA where CODIGO = :E"));
        q->Param("E").ComoInteiro(d.idEmpresa);
        q->Abrir();
        cursor = q->Vazia() ? QString() : q->Campo("ULTIMONSU").ComoTexto().trimmed();
    }
    if (cursor.isEmpty()) cursor = QStringLiteral("0");
    LogInfo(kArea, QStringLiteral("inicio da varredura"),
            QStringLiteral("CNPJ %1 | UF %2 | ambiente %3 | a partir do NSU %4")
                .arg(cnpj, cUF, m_homologacao ? QStringLiteral("HOMOLOGACAO") : QStringLiteral("producao"), cursor));
    TLote lote;
    int total = 0;
    try {
        for (int ciclo = 1; ciclo <= kCiclos; ++ciclo) {
            LogPasso(kArea, QStringLiteral("consultando a SEFAZ"), QStringLiteral("ciclo %1 de %2, a partir do NSU %3").arg(ciclo).arg(kCiclos).arg(cursor));
            lote = BuscarLoteDistribuicao(cUF, cnpj, cursor);
            LogInfo(kArea, QStringLiteral("resposta da SEFAZ"),
                    QStringLiteral("cStat %1 (%2) | documentos %3 | ultNSU %4 | maxNSU %5")
                        .arg(lote.cStat).arg(lote.motivo).arg(lote.documentos).arg(lote.ultNSU, lote.maxNSU));
            if (!lote.ok) break;
            total += lote.documentos;
            if (lote.cStat == 137) break;
            if (ComoNSU(lote.ultNSU) <= ComoNSU(cursor)) {
                LogAviso(kArea, QStringLiteral("cursor do NSU nao avancou"),
                         QStringLiteral("pedi a partir de %1 e a SEFAZ devolveu %2").arg(cursor, lote.ultNSU));
                break;
            }
            cursor = lote.ultNSU;
            if (ComoNSU(lote.ultNSU) >= ComoNSU(lote.maxNSU) || ciclo == kCiclos) break;
            if (esperar) esperar(1500);
            else QThread::msleep(1500);
        }
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("consulta de notas na SEFAZ"), QString::fromUtf8(e.what()));
        if (lote.cStat <= 0) {
            Mensagem(TraduzirRetornoDistribuicao(0, {}, m_homologacao) + "\r\n\r\n" + QStringLiteral("Registro em: ") + ArquivoDeLog(kArea));
            return;
        }
        throw;
    }
    const bool incompleta = lote.ok && lote.cStat == 138 && !lote.maxNSU.isEmpty() && ComoNSU(lote.ultNSU) < ComoNSU(lote.maxNSU);
    {
        QMutexLocker l(&travaPrograma);
        if (lote.cStat == 137 || lote.cStat == 656) {
            cnpjSemNovidade = cnpj;
            momentoSemNovidade = Relogio::Agora();
        } else if (total > 0) {
            cnpjSemNovidade.clear();
            momentoSemNovidade = {};
        }
    }
    LogFim(kArea, QStringLiteral("consulta de notas na SEFAZ"), QStringLiteral("%1 documento(s), cursor em %2").arg(total).arg(cursor), inicio);
    if (lote.ok && total == 0) {
        Mensagem(QString::fromUtf8("Consulta concluída com sucesso.\r\n\r\nA SEFAZ não tem documento novo para este CNPJ.") + Aviso());
    } else if (lote.ok && !incompleta) {
        Mensagem(QString::fromUtf8("Consulta concluída: %1 documento(s) recebido(s).").arg(total));
    } else if (lote.ok) {
        const qint64 faltam = std::max<qint64>(0, ComoNSU(lote.maxNSU) - ComoNSU(lote.ultNSU));
        LogAviso(kArea, QStringLiteral("varredura incompleta"),
                 QStringLiteral("parou no NSU %1 de %2 | faltam cerca de %3 documento(s)").arg(lote.ultNSU, lote.maxNSU).arg(faltam));
        const qint64 cliques = (faltam + 999) / 1000;
        Mensagem(QStringLiteral("%1 documento(s) recebido(s) nesta rodada.").arg(total) + "\r\n\r\n" +
                 QStringLiteral("AINDA FALTAM cerca de %1 documento(s) na SEFAZ.").arg(faltam) + "\r\n" +
                 QStringLiteral("Clique em Buscar mais %1 vez(es) para trazer o restante.").arg(cliques) + "\r\n\r\n" +
                 QStringLiteral("(cursor no NSU %1 de %2)").arg(lote.ultNSU, lote.maxNSU));
    } else if (lote.cStat == 656) {
        Mensagem(TraduzirRetornoDistribuicao(656, lote.motivo, m_homologacao));
    } else {
        LogErro(kArea, QStringLiteral("consulta nao concluida"), QStringLiteral("cStat %1 | %2").arg(lote.cStat).arg(lote.motivo));
        QString texto = TraduzirRetornoDistribuicao(lote.cStat, lote.motivo, m_homologacao);
        if (lote.cStat < 1) texto += "\r\n\r\n" + QStringLiteral("Registro em: ") + ArquivoDeLog(kArea);
        Mensagem(texto);
    }
}

bool TNotasRecebidas::LocalizarPorChave(const QString& chaveDigitada) {
    const QString chave = SoAlfanumericoMaiusculo(chaveDigitada).trimmed();
    if (chave.isEmpty()) return false;
    if (chave.size() != 44) {
        Mensagem(QString::fromUtf8("Chave inválida. Ela deve conter exatamente 44 caracteres.\r\n") +
                 QStringLiteral("A chave digitada tem %1.").arg(chave.size()));
        return false;
    }
    if (!ChaveDeAcessoValida(chave)) {
        LogAviso(kArea, QStringLiteral("chave recusada antes da consulta"), chave + QStringLiteral(" | digito verificador nao confere"));
        Mensagem(QString::fromUtf8("Esta chave não é válida: o dígito verificador não confere.\r\n\r\nConfira os 44 números na DANFE. "
                                   "Se você usou leitor de código de barras, bipe de novo — leitura torta chega aos 44 dígitos e "
                                   "passa despercebida."));
        return false;
    }
    return ConsultarPorChave(QString::number(CodigoDaUF()), CnpjDaEmpresa(), chave);
}

bool TNotasRecebidas::ConsultarPorChave(const QString& cUF, const QString& cnpjEmpresa, const QString& chaveDada) {
    m_homologacao = m_nfe.AmbienteNFe() != 1;
    const QString chave = SoAlfanumericoMaiusculo(chaveDada).trimmed();
    const QString cnpj = SoAlfanumericoMaiusculo(cnpjEmpresa).trimmed();
    if (chave.size() != 44) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Chave inválida. Ela deve conter exatamente 44 caracteres."));
        return false;
    }
    LogPasso(kArea, QStringLiteral("consultando a SEFAZ por chave"),
             QStringLiteral("%1 | ambiente %2").arg(chave, m_homologacao ? QStringLiteral("HOMOLOGACAO") : QStringLiteral("producao")));
    TRetornoDistribuicao r;
    try {
        r = m_nfe.DistribuicaoPorChave(cUF, cnpj, chave);
    } catch (const ErroComunicacaoSefaz&) {
        LogErro(kArea, QStringLiteral("consulta por chave sem resposta"), chave);
        Mensagem(QString::fromUtf8("Não foi possível consultar esta chave na SEFAZ.\r\n\r\n") + TraduzirRetornoDistribuicao(0, {}, m_homologacao) +
                 "\r\n\r\n" + QStringLiteral("Registro em: ") + ArquivoDeLog(kArea));
        return false;
    } catch (const ErroXml& e) {
        LogErro(kArea, QStringLiteral("consulta por chave recusada"), QStringLiteral("%1 | cStat %2 | %3 | %4").arg(chave).arg(999).arg(e.Mensagem(), e.Mensagem()));
        Mensagem(TraduzirRetornoDistribuicao(999, e.Mensagem(), m_homologacao));
        return false;
    }
    LogInfo(kArea, QStringLiteral("resposta da SEFAZ (por chave)"),
            QStringLiteral("cStat %1 (%2) | documentos %3 | chave %4").arg(r.cStat).arg(r.xMotivo).arg(r.documentos.size()).arg(chave));
    if (r.cStat == 137) {
        Mensagem(QString::fromUtf8("A SEFAZ não localizou esta nota para o CNPJ ") + cnpj + "." + "\r\n\r\n" +
                 QString::fromUtf8("A busca por chave só traz documento em que a sua empresa é a DESTINATÁRIA. Confira se a chave está "
                                   "correta e se a nota foi mesmo emitida para você.") + Aviso());
        return false;
    }
    if (r.cStat != 138) {
        Mensagem(TraduzirRetornoDistribuicao(r.cStat, r.xMotivo, m_homologacao));
        return false;
    }
    bool algum = false, inserida = false, listada = false;
    QString situacao;
    for (size_t i = 0; i < r.documentos.size(); ++i) {
        const TDocumentoDFe& doc = r.documentos[i];
        if (!doc.EhResumoNFe() || !doc.valido) continue;
        algum = true;
        if (doc.cSitDFe != 0) {
            situacao = Situacao(doc.cSitDFe);
            continue;
        }
        if (InserirResumo(r, i, true)) inserida = true;
        else listada = true;
    }
    if (!algum)
        Mensagem(QString::fromUtf8("A SEFAZ respondeu, mas não veio documento para esta chave.\r\n\r\n") +
                 QStringLiteral("Retorno: %1 - %2").arg(r.cStat).arg(r.xMotivo));
    else if (inserida)
        Mensagem(QString::fromUtf8("Nota localizada e incluída na lista de manifestação."));
    else if (listada)
        Mensagem(QString::fromUtf8("Nota localizada. Ela JÁ ESTAVA na lista — procure pela chave digitada."));
    else
        Mensagem(QString::fromUtf8("Nota localizada, mas a situação dela na SEFAZ é ") + situacao + "." + "\r\n\r\n" +
                 QString::fromUtf8("Nota que não está autorizada não entra na lista de manifestação."));
    return inserida;
}

TNotasRecebidas::TLinha TNotasRecebidas::Linha(int codigo) {
    TLinha l;
    auto q = d.ConsultaDoConfirmado(QStringLiteral("select CODIGO, CHAVE, NUMERO, NOME, NSU, SITUACAO from NFE_MANIFESTO where CODIGO = :C"));
    q->Param("C").ComoInteiro(codigo);
    q->Abrir();
    if (q->Vazia()) return l;
    l.achou = true;
    l.codigo = codigo;
    l.chave = q->Campo("CHAVE").ComoTexto().trimmed();
    l.numero = q->Campo("NUMERO").ComoTexto().trimmed();
    l.nome = q->Campo("NOME").ComoTexto().trimmed();
    l.nsu = q->Campo("NSU").ComoTexto().trimmed();
    l.situacao = q->Campo("SITUACAO").ComoTexto().trimmed();
    return l;
}

bool TNotasRecebidas::BaixarXmlDaNota(int codigo) {
    const TLinha linha = Linha(codigo);
    const QString chave = SoAlfanumericoMaiusculo(linha.chave).trimmed();
    m_homologacao = m_nfe.AmbienteNFe() != 1;
    LogPasso(kArea, QStringLiteral("baixando o XML da nota"), chave);
    TRetornoDistribuicao r;
    try {
        r = m_nfe.DistribuicaoPorChave(QString::number(CodigoDaUF()), SoAlfanumericoMaiusculo(CnpjDaEmpresa()), chave);
    } catch (const ErroComunicacaoSefaz&) {
        LogErro(kArea, QStringLiteral("download do XML sem resposta"), chave);
        // No answer at all: the usual causes are an old note or one not yet released.
        Mensagem(QString::fromUtf8("Não foi possível baixar o XML desta nota.\r\n\r\n") + TraduzirRetornoDistribuicao(0, {}, m_homologacao) +
                 "\r\n\r\n" + QStringLiteral("Registro em: ") + ArquivoDeLog(kArea) + "\r\n\r\n" +
                 QStringLiteral("A SEFAZ so disponibiliza notas com ate 90 dias de emissao.") + "\r\n" +
                 QStringLiteral("Depois de confirmada, a NF-e pode demorar um pouco para ser liberada para download no portal nacional."));
        return false;
    } catch (const ErroXml& e) {
        LogErro(kArea, QStringLiteral("download do XML recusado"), QStringLiteral("%1 | cStat %2 | %3 | %4").arg(chave).arg(999).arg(e.Mensagem(), e.Mensagem()));
        Mensagem(QString::fromUtf8("Não foi possível baixar o XML desta nota.\r\n\r\n") + TraduzirRetornoDistribuicao(999, e.Mensagem(), m_homologacao));
        return false;
    }
    LogInfo(kArea, QStringLiteral("resposta do download"),
            QStringLiteral("cStat %1 (%2) | documentos %3 | chave %4").arg(r.cStat).arg(r.xMotivo).arg(r.documentos.size()).arg(chave));
    if (r.cStat == 137) {
        Mensagem(QString::fromUtf8("O XML completo desta nota ainda NÃO está disponível na SEFAZ.\r\n\r\nManifeste a CIÊNCIA da operação (F4) e tente de novo em alguns minutos."));
        return false;
    }
    if (r.cStat != 138) {
        Mensagem(QString::fromUtf8("Não foi possível baixar o XML desta nota.\r\n\r\n") + TraduzirRetornoDistribuicao(r.cStat, r.xMotivo, m_homologacao));
        return false;
    }
    bool gravou = false;
    for (const TDocumentoDFe& doc : r.documentos) {
        if (!doc.EhProcNFe()) continue;
        // Only the very note of this row, whole and valid, is kept: another
        // key or a broken document would become a purchase of something else.
        const QString chaveDoc = [&] {
            const qsizetype i = doc.xml.indexOf("Id=\"NFe");
            return i < 0 ? QString() : QString::fromLatin1(doc.xml.mid(i + 7, 44));
        }();
        if (!doc.valido || chaveDoc != chave) {
            LogAviso(kArea, QStringLiteral("procNFe recusado"),
                     QStringLiteral("%1 | chave do documento %2 | %3").arg(chave, chaveDoc, doc.valido ? QStringLiteral("outra chave") : doc.erro));
            continue;
        }
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TConsulta q(d.Conexao, "update NFE_MANIFESTO set XML = :X where CODIGO = :C", &tr);
            q.Param("X").ComoTexto(QString::fromUtf8(doc.xml));
            q.Param("C").ComoInteiro(codigo);
            q.Executar();
        });
        gravou = true;
    }
    if (!gravou) {
        LogAviso(kArea, QStringLiteral("lote sem a NF-e completa"),
                 QStringLiteral("%1 | %2 documento(s), nenhum procNFe").arg(chave).arg(r.documentos.size()));
        Mensagem(QString::fromUtf8("A SEFAZ respondeu, mas ainda não liberou o XML completo desta nota.\r\n\r\nManifeste a CIÊNCIA da operação (F4) e tente de novo em alguns minutos."));
    }
    return gravou;
}

QString TNotasRecebidas::XmlParaCompra(int codigo) {
    auto lerXml = [&] {
        auto q = d.ConsultaDoConfirmado(QStringLiteral("select XML from NFE_MANIFESTO where CODIGO = :C"));
        q->Param("C").ComoInteiro(codigo);
        q->Abrir();
        return q->Vazia() ? QString() : q->Campo("XML").ComoTexto();
    };
    const QString guardado = lerXml();
    bool baixar = guardado.trimmed().isEmpty();
    if (!baixar) {
        try {
            const QStringList erros = EsquemaFiscal::ValidarTexto(
                guardado.toUtf8(), EsquemaFiscal::ArquivoNFe(m_nfe.PastaEsquemas(), EsquemaFiscal::PacoteReforma, "procNFe_v4.00.xsd"));
            baixar = !erros.isEmpty();
            if (baixar) LogAviso(kArea, QStringLiteral("XML guardado nao carregou"), QStringLiteral("%1 | %2").arg(codigo).arg(erros.first()));
        } catch (const std::exception& e) {
            LogAviso(kArea, QStringLiteral("nao foi possivel validar o XML guardado"), QString::fromUtf8(e.what()));
        }
    }
    if (baixar && !BaixarXmlDaNota(codigo)) {
        LogAviso(kArea, QStringLiteral("importacao abortada: sem XML"), Linha(codigo).chave);
        return {};
    }
    return lerXml();
}

bool TNotasRecebidas::MarcarSeGerouCompra(int codigo) {
    const QString chave = SoAlfanumericoMaiusculo(Linha(codigo).chave).trimmed();
    if (chave.size() != 44) return false;
    auto q = d.ConsultaDoConfirmado(QStringLiteral("select first 1 ID from COMPRA where CHAVE = :C"));
    q->Param("C").ComoTexto(chave);
    q->Abrir();
    if (q->Vazia()) return false;
    return GravarSituacao(codigo, QStringLiteral("C"));
}

bool TNotasRecebidas::GravarSituacao(int codigo, const QString& letra) {
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta q(d.Conexao, "update NFE_MANIFESTO set SITUACAO = :S where CODIGO = :C", &tr);
        q.Param("S").ComoTexto(letra);
        q.Param("C").ComoInteiro(codigo);
        q.Executar();
    });
    return true;
}
