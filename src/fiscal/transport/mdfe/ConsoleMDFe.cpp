#include "fiscal/transport/mdfe/ConsoleMDFe.h"

#include "core/log/Log.h"
#include "fiscal/rules/RegrasContingenciaDFe.h"
#include "fiscal/transport/ConsoleCTe.h"
#include "fiscal/transport/DmMDFe.h"
#include "fiscal/transport/mdfe/ContingenciaMDFe.h"
#include "fiscal/transport/mdfe/DamdfeMDFe.h"
#include "fiscal/transport/mdfe/DocumentoMDFe.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

std::unique_ptr<TConsulta> ListarMDFe(TConexao& c, const TFiltroConsoleMDFe& f) {
    TBuscaListaCTe b;
    b.colunas = {{QStringLiteral("Número"), QStringLiteral("NUMERO_MDFE")}, {QStringLiteral("Data"), QStringLiteral("DATA")},
                 {QStringLiteral("Chave"), QStringLiteral("CHAVE")},          {QStringLiteral("Protocolo"), QStringLiteral("PROTOCOLO")},
                 {QStringLiteral("Valor Carga"), QStringLiteral("VALOR_CARGA")}};
    b.chaveSempre = true;
    b.totalDigitado = true;
    b.tabela = QStringLiteral("MDFE_MASTER");
    b.colunaValor = QStringLiteral("VALOR_CARGA");
    TFiltroConsoleCTe filtro;
    filtro.empresa = f.empresa;
    filtro.inicio = f.inicio;
    filtro.fim = f.fim;
    filtro.coluna = f.coluna;
    filtro.decrescente = f.decrescente;
    filtro.texto = f.texto;
    filtro.pesquisaPorParte = f.pesquisaPorParte;
    auto q = PrepararListaCTe(c, filtro, b, QStringLiteral("CODIGO, NUMERO_MDFE, SERIE, DATA, CHAVE, PROTOCOLO, PLACA, VALOR_CARGA, SITUACAO"),
                              QStringLiteral("FK_EMPRESA = :E AND DATA BETWEEN :I AND :F AND SITUACAO = :S"));
    q->Param("S").ComoTexto(f.situacao);
    q->Abrir();
    return q;
}

std::unique_ptr<TConsulta> ListarRelatorioMDFe(TConexao& c, int empresa, const QDate& inicio, const QDate& fim) {
    auto q = std::make_unique<TConsulta>(
        c, QStringLiteral("select NUMERO_MDFE as NUMERO, DATA_EMISSAO, CHAVE, case SITUACAO when 'T' then 'TRANSMITIDO' when 'E' then "
                          "'ENCERRADO' when 'C' then 'CANCELADO' else 'DUPLICIDADE' end as SITUACAO, PROTOCOLO, VALOR_CARGA as TOTAL from "
                          "MDFE_MASTER where FK_EMPRESA = :E and SITUACAO in ('T', 'E', 'C', 'D') and DATA_EMISSAO between :I and :F "
                          "order by NUMERO_MDFE"));
    q->Param("E").ComoInteiro(empresa);
    q->Param("I").ComoData(inicio);
    q->Param("F").ComoData(fim);
    q->Abrir();
    return q;
}

TDesfechoCancelamentoMDFe CancelarMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const QString& justificativa, int usuario) {
    if (!JustificativaValida(justificativa)) throw Excecao(QStringLiteral("Informe o motivo, com no mínimo 15 caracteres."));
    TConsulta q(c, QStringLiteral("select m.SITUACAO, m.CHAVE, m.PROTOCOLO, m.XML, e.CNPJ from MDFE_MASTER m left join EMPRESA e on "
                                  "e.CODIGO = m.FK_EMPRESA where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QStringLiteral("O MDF-e %1 não foi encontrado.").arg(codigo));
    auto t = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    const QString situacao = t(0).toUpper(), chave = t(1), xml = q.Campo(3).EhNulo() ? QString() : q.Campo(3).ComoTexto();
    QString protocolo = t(2);
    if (situacao != QLatin1String("T") && situacao != QLatin1String("A"))
        throw Excecao(QStringLiteral("Só um MDF-e ABERTO ou TRANSMITIDO pode ser cancelado."));
    if (situacao == QLatin1String("A") && chave.size() == 44 && !xml.trimmed().isEmpty()) {
        TResultadoEnvioDFe r;
        int cStat = 0;
        if (TContingenciaMDFe::ConsultarChave(comp, xml.toUtf8(), r, &cStat)) {
            protocolo = r.Protocolo;
            LogAviso(QStringLiteral("MDFe"), QStringLiteral("cancelar: o MDF-e aberto estava autorizado"), chave);
        } else if (cStat != 217) {
            // The authority did not say it does not know the key: nothing is decided on a guess.
            throw Excecao(QStringLiteral("Não foi possível confirmar na Sefaz que este MDF-e não foi autorizado (%1). Nada foi cancelado; "
                                         "tente de novo.").arg(cStat ? QString::number(cStat) : r.Erro.left(200)));
        } else {
            protocolo.clear();
        }
    }
    if (situacao == QLatin1String("T") || !protocolo.isEmpty())
        return TDmMDFe(c, comp, usuario).EnviarCancelamento(chave, protocolo, justificativa, t(4)) ? TDesfechoCancelamentoMDFe::PorEvento
                                                                                                  : TDesfechoCancelamentoMDFe::Recusado;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta u(c, QStringLiteral("update MDFE_MASTER set SITUACAO = 'C' where CODIGO = :C and SITUACAO = 'A'"), &tr);
        u.Param("C").ComoInteiro(codigo);
        u.Executar();
    });
    LogInfo(QStringLiteral("MDFe"), QStringLiteral("MDF-e aberto cancelado localmente"), QStringLiteral("codigo %1").arg(codigo));
    return TDesfechoCancelamentoMDFe::Local;
}

QString PastaDoMesMDFe(const QString& pastaMDFe, const QString& cnpj, const QDate& emissao) {
    const QString base = pastaMDFe.trimmed();
    if (base.isEmpty()) return {};
    const QString doc = LimparDocumento(cnpj);
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]{11,14}$"));
    // The CNPJ names a folder: only its digits may do so.
    if (!soDigitos.match(doc).hasMatch()) throw Excecao(QStringLiteral("O CNPJ da empresa não está preenchido: corrija o cadastro da empresa."));
    const QDate mes = emissao.isValid() ? emissao : Relogio::Agora().date();
    return QDir(base).filePath(doc + QLatin1Char('/') + mes.toString(QStringLiteral("yyyyMM")));
}

bool GravarXmlDoMDFe(const QString& pastaMDFe, const QString& cnpj, const QDate& emissao, const QString& chave, const QString& xml) {
    QString arquivo;
    try {
        const QString pasta = PastaDoMesMDFe(pastaMDFe, cnpj, emissao);
        if (pasta.isEmpty() || xml.trimmed().isEmpty()) return false;
        arquivo = QDir(pasta).filePath(ChaveAcesso::NomeDeArquivo(chave, QStringLiteral("-mdfe.xml")));
        QFile f(arquivo);
        if (QDir().mkpath(pasta) && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(xml.toUtf8()) >= 0 && f.flush()) return true;
        LogAviso(QStringLiteral("MDFe"), QStringLiteral("XML do MDF-e nao gravado em disco"), arquivo + QStringLiteral(" | ") + f.errorString());
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("MDFe"), QStringLiteral("XML do MDF-e nao gravado em disco"), MensagemDaExcecao(e));
    }
    return false;
}

namespace {
struct TImpressao {
    QString situacao, xml, chave, pasta, cnpj, razao;
    int numero = 0;
    QDate emissao;
};
TImpressao LerImpressao(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select m.SITUACAO, m.XML, m.CHAVE, p.MDFE_PATH_MDFE, e.CNPJ, e.RAZAO, m.NUMERO_MDFE, m.DATA_EMISSAO from "
                                  "MDFE_MASTER m left join VENDAS_PARAMETROS p on p.EMPRESA = m.FK_EMPRESA left join EMPRESA e on e.CODIGO = "
                                  "m.FK_EMPRESA where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    TImpressao r;
    if (q.Vazia()) return r;
    auto t = [&](int i) { return q.Campo(i).EhNulo() ? QString() : q.Campo(i).ComoTexto().trimmed(); };
    r.situacao = t(0).toUpper();
    r.xml = q.Campo(1).EhNulo() ? QString() : q.Campo(1).ComoTexto();
    r.chave = t(2);
    r.pasta = t(3);
    r.cnpj = t(4);
    r.razao = t(5);
    r.numero = t(6).toInt();
    if (!q.Campo(7).EhNulo()) r.emissao = q.Campo(7).ComoData();
    return r;
}
}  // namespace

QString ImprimirDAMDFE(TConexao& c, int codigo, TPastaDoDAMDFE onde) {
    const TImpressao l = LerImpressao(c, codigo);
    if ((l.situacao != QLatin1String("T") && l.situacao != QLatin1String("O")) || l.xml.trimmed().isEmpty()) return {};
    const QString pasta = onde == TPastaDoDAMDFE::PastaDoMes ? PastaDoMesMDFe(l.pasta, l.cnpj, l.emissao) : l.pasta;
    const QString pdf = GerarDAMDFe(l.xml.toUtf8(), pasta);
    GravarXmlDoMDFe(l.pasta, l.cnpj, l.emissao, l.chave, l.xml);
    return pdf;
}

TWhatsMDFe PrepararWhatsMDFe(TConexao& c, int codigo) {
    const TImpressao l = LerImpressao(c, codigo);
    TWhatsMDFe w;
    if (l.xml.trimmed().isEmpty()) return w;
    const QString pasta = PastaDoMesMDFe(l.pasta, l.cnpj, l.emissao);
    if (pasta.isEmpty()) throw Excecao(QStringLiteral("Informe a pasta do MDF-e nos parâmetros fiscais (MDFE_PATH_MDFE)."));
    w.Pdf = QDir(pasta).filePath(ChaveAcesso::NomeDeArquivo(l.chave, QStringLiteral("-mdfe.pdf")));
    if (!QFileInfo::exists(w.Pdf)) w.Pdf = GerarDAMDFe(l.xml.toUtf8(), pasta);
    w.Mensagem = QStringLiteral("Conforme solicitado, segue o MDF-e número %1.").arg(l.numero);
    w.Empresa = l.razao;
    return w;
}

TRecuperacaoMDFe RecuperarMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo) {
    const TImpressao l = LerImpressao(c, codigo);
    if (l.xml.trimmed().isEmpty()) throw Excecao(QStringLiteral("Este MDF-e não tem o XML gravado: não há o que consultar na Sefaz."));
    LogPasso(QStringLiteral("MDFe"), QStringLiteral("consultando a situacao na Sefaz"), l.chave);
    TResultadoEnvioDFe r;
    TRecuperacaoMDFe rec;
    const bool autorizado = TContingenciaMDFe::ConsultarChave(comp, l.xml.toUtf8(), r, &rec.cStat, &rec.Motivo);
    if (!autorizado && rec.cStat == 0) throw Excecao(QStringLiteral("A Sefaz não respondeu à consulta: ") + r.Erro.left(300));
    LogInfo(QStringLiteral("MDFe"), QStringLiteral("situacao na Sefaz"), QStringLiteral("%1 | cStat %2 | %3").arg(l.chave).arg(rec.cStat).arg(rec.Motivo));
    if (autorizado) {
        rec.Situacao = QStringLiteral("T");
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            TConsulta u(c, QStringLiteral("update MDFE_MASTER set PROTOCOLO = :P, CHAVE = :K, XML = coalesce(:X, XML), DATA_EMISSAO = "
                                          "coalesce(DATA_EMISSAO, :D), SITUACAO = 'T' where CODIGO = :C"), &tr);
            u.Param("P").ComoTexto(r.Protocolo.left(30));
            u.Param("K").ComoTexto(TContingenciaMDFe::ChaveDoXml(l.xml.toUtf8()));
            if (r.Xml.isEmpty()) u.Param("X").Nulo(); else u.Param("X").ComoTexto(r.Xml);
            u.Param("D").ComoData(Relogio::Agora().date());
            u.Param("C").ComoInteiro(codigo);
            u.Executar();
        });
        return rec;
    }
    if (rec.cStat == 101 || rec.cStat == 151 || rec.cStat == 155) rec.Situacao = QStringLiteral("C");
    else if (rec.cStat == 132) rec.Situacao = QStringLiteral("E");
    else return rec;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta u(c, QStringLiteral("update MDFE_MASTER set SITUACAO = :S where CODIGO = :C"), &tr);
        u.Param("S").ComoTexto(rec.Situacao);
        u.Param("C").ComoInteiro(codigo);
        u.Executar();
    });
    LogAviso(QStringLiteral("MDFe"), QStringLiteral("situacao corrigida pela Sefaz"), QStringLiteral("%1 -> %2").arg(l.situacao, rec.Situacao));
    return rec;
}

int MDFeTransmitidosSemEncerrar(TConexao& c, int empresa, const QDate& hoje) {
    TConsulta q(c, QStringLiteral("select count(*) from MDFE_MASTER where SITUACAO = 'T' and FK_EMPRESA = :E and DATA_EMISSAO is not null "
                                  "and DATA_EMISSAO < :LIMITE and not (coalesce(XML, '') containing '<tpAmb>2</tpAmb>')"));
    q.Param("E").ComoInteiro(empresa);
    q.Param("LIMITE").ComoData(hoje.addDays(-30));
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}

bool EmitidoHaMaisDe24Horas(TConexao& c, int codigo, const QDateTime& agora) {
    TConsulta q(c, QStringLiteral("select DATA_EMISSAO from MDFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia() || q.Campo(0).EhNulo()) return false;
    return QDateTime(q.Campo(0).ComoData(), QTime(0, 0)).secsTo(agora) > 24 * 3600;
}

namespace {
struct TManifestoDoEvento {
    QString chave, cnpj;
};
TManifestoDoEvento Autorizado(TConexao& c, int codigo) {
    TConsulta q(c, QStringLiteral("select m.SITUACAO, m.CHAVE, e.CNPJ from MDFE_MASTER m left join EMPRESA e on e.CODIGO = m.FK_EMPRESA "
                                  "where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia() || q.Campo(0).ComoTexto().trimmed().toUpper() != QLatin1String("T"))
        throw Excecao(QStringLiteral("Os eventos são enviados só para um MDF-e TRANSMITIDO."));
    return {q.Campo(1).ComoTexto().trimmed(), q.Campo(2).EhNulo() ? QString() : q.Campo(2).ComoTexto()};
}
}  // namespace

void IncluirCondutorMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const QString& nome, const QString& cpf, int usuario) {
    const TManifestoDoEvento m = Autorizado(c, codigo);
    TDmMDFe(c, comp, usuario).EnviarInclusaoCondutor(m.chave, m.cnpj, nome, cpf, ProximaSequenciaEventoMDFe(c, m.chave));
}

void ConferirPagamentoMDFe(TConexao& c, int codigo, bool alteracao) {
    Autorizado(c, codigo);
    TConsulta t(c, QStringLiteral("select TIPO from MDFE_MASTER where CODIGO = :C"));
    t.Param("C").ComoInteiro(codigo);
    t.Abrir();
    const QString tipo = t.Campo(0).EhNulo() ? QString() : t.Campo(0).ComoTexto().trimmed().toUpper();
    if (tipo != QLatin1String("TAC") && tipo != QLatin1String("ETC") && tipo != QLatin1String("CTC"))
        throw Excecao((alteracao ? QStringLiteral("Alteração Pagto") : QStringLiteral("Pagto Operação")) +
                      QStringLiteral(" aplica-se apenas a TAC/ETC/CTC."));
}

void EnviarPagamentoMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const TPedidoPagamentoMDFe& p, int usuario) {
    ConferirPagamentoMDFe(c, codigo, p.Alteracao);
    const TManifestoDoEvento m = Autorizado(c, codigo);
    const QString nome = p.Nome.trimmed();
    if (nome.isEmpty() || nome.size() > 60) throw Excecao(QStringLiteral("Informe o nome do responsável (até 60 caracteres)."));
    const QString doc = QString(p.CpfCnpj).remove(QRegularExpression(QStringLiteral("[\\s().,/-]")));
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]+$"));
    if ((doc.size() != 11 && doc.size() != 14) || !soDigitos.match(doc).hasMatch())
        throw Excecao(QStringLiteral("Informe o CPF (11 números) ou o CNPJ (14 números) do responsável."));
    if (p.Contrato < Decimal(0, 2) || p.ValorComponente < Decimal(0, 2))
        throw Excecao(QStringLiteral("Os valores do pagamento não podem ser negativos."));
    const int tpComp = TipoComponenteDoCodigo(p.Componente.trimmed().rightJustified(2, QLatin1Char('0')));
    if (tpComp < 0) throw Excecao(QStringLiteral("Informe um código de componente da tabela: 01, 02, 03, 04 ou 99."));
    if (p.Descricao.trimmed().size() > 60) throw Excecao(QStringLiteral("A descrição do componente tem no máximo 60 caracteres."));
    if (p.Pix.trimmed().isEmpty() && (p.Banco.trimmed().isEmpty() || p.Agencia.trimmed().isEmpty()))
        throw Excecao(QStringLiteral("Informe a chave PIX ou o banco e a agência do pagamento."));
    if (p.Pix.trimmed().size() > 60 || p.Banco.trimmed().size() > 5 || p.Agencia.trimmed().size() > 10)
        throw Excecao(QStringLiteral("Dados bancários longos demais: PIX até 60, banco até 5 e agência até 10 caracteres."));
    TMDFePagtoEvento e;
    e.xNome = nome;
    e.CPFCNPJ = doc;
    e.vContrato = p.Contrato.ParaDouble();
    e.indPag = p.IndPag == 1 ? 1 : 0;
    e.indAltoDesemp = !p.Alteracao && p.AltoDesempenho;
    e.comp = {{tpComp, p.ValorComponente.ParaDouble(), p.Descricao.trimmed()}};
    e.PIX = p.Pix.trimmed();
    e.codBanco = e.PIX.isEmpty() ? p.Banco.trimmed() : QString();
    e.codAgencia = e.PIX.isEmpty() ? p.Agencia.trimmed() : QString();
    TDmMDFe dm(c, comp, usuario);
    const int seq = ProximaSequenciaEventoMDFe(c, m.chave);
    if (p.Alteracao) dm.EnviarAlteracaoPagto(m.chave, m.cnpj, e, seq);
    else dm.EnviarPagtoOperacao(m.chave, m.cnpj, e, seq);
}

int IncluirDFeMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const QString& chavesColadas, int usuario) {
    return IncluirDFeMDFe(c, comp, codigo, ChavesDoTexto(chavesColadas), usuario);
}

int IncluirDFeMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const QStringList& chaves, int usuario) {
    const TManifestoDoEvento m = Autorizado(c, codigo);
    TDmMDFe(c, comp, usuario).EnviarInclusaoDFe(m.chave, m.cnpj, chaves, 0, ProximaSequenciaEventoMDFe(c, m.chave));
    return int(chaves.size());
}

bool CancelarEncerramentoMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, const QString& justificativa, int usuario) {
    TConsulta q(c, QStringLiteral("select m.SITUACAO, m.CHAVE, e.CNPJ from MDFE_MASTER m left join EMPRESA e on e.CODIGO = m.FK_EMPRESA "
                                  "where m.CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia() || q.Campo(0).ComoTexto().trimmed().toUpper() != QLatin1String("E"))
        throw Excecao(QStringLiteral("Apenas MDFe Encerrado pode ter o encerramento cancelado."));
    if (!JustificativaValida(justificativa)) throw Excecao(QStringLiteral("Informe o motivo, com no mínimo 15 caracteres."));
    const QString chave = q.Campo(1).ComoTexto().trimmed();
    const QString protocolo = ProtocoloEncerramentoMDFe(c, chave);
    if (protocolo.isEmpty()) return false;
    TDmMDFe(c, comp, usuario).EnviarCancelEncerramento(chave, protocolo, justificativa.trimmed(),
                                                       LimparDocumento(q.Campo(2).EhNulo() ? QString() : q.Campo(2).ComoTexto()));
    return true;
}

QStringList AbasDoConsoleMDFe() {
    return {QStringLiteral("Transmitido"), QStringLiteral("Aberto"), QStringLiteral("Encerrado"), QStringLiteral("Cancelado"),
            QStringLiteral("Duplicidade"), QString::fromUtf8("Contingência")};
}

QString SituacaoDaAbaMDFe(int aba) {
    static const char* situacoes[] = {"T", "A", "E", "C", "D", "O"};
    return QString::fromLatin1(situacoes[qBound(0, aba, 5)]);
}

TBotoesConsoleMDFe BotoesDoConsoleMDFe(bool incluir, bool editar, int aba) {
    const QString s = SituacaoDaAbaMDFe(aba);
    const auto em = [&](const char* lista) { return QString::fromLatin1(lista).contains(s); };
    TBotoesConsoleMDFe b;
    b.Novo = incluir;
    b.Alterar = editar && em("AO");
    b.Cancelar = editar && em("TA");
    b.Recuperar = editar && em("TD");
    b.Encerrar = editar;
    b.Imprimir = em("TO");
    b.Eventos = editar && em("TE");
    b.Relatorio = true;
    b.Enviar = em("TEC");
    return b;
}

QString NomeDoEventoMDFe(int tipo) {
    static const std::pair<int, const char*> nomes[] = {{110111, "Cancelamento"},          {110112, "Encerramento"},
                                                        {110113, "Cancelar Encerramento"}, {110114, "Incluir Condutor"},
                                                        {110115, "Incluir DF-e"},          {110116, "Pagamento da Operação"},
                                                        {110117, "Alteração do Pagamento"}};
    for (const auto& [t, nome] : nomes)
        if (t == tipo) return QString::fromUtf8(nome);
    return QString::number(tipo);
}

bool ReenviarEventoPendenteMDFe(TConexao& c, const TComponenteMDFe& comp, int codigo, int tipo, int usuario) {
    TConsulta q(c, QStringLiteral("select CHAVE from MDFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(codigo);
    q.Abrir();
    if (q.Vazia() || q.Campo(0).EhNulo()) throw Excecao(QStringLiteral("O MDF-e não tem chave."));
    return TDmMDFe(c, comp, usuario).ReenviarPendente(q.Campo(0).ComoTexto().trimmed(), tipo);
}

bool EventoDoMenuHabilitado(TEventoMenuMDFe evento, const QString& situacao) {
    const QString s = situacao.trimmed().toUpper();
    return evento == TEventoMenuMDFe::CancelarEncerramento ? s == QLatin1String("E") : s == QLatin1String("T");
}

void ValidarCPFCNPJ(const QString& texto, TEstadoCampo& e, bool soCPF) {
    const QString limpo = LimparDocumento(texto);
    static const QRegularExpression soDigitos(QStringLiteral("^[0-9]*$"));
    e.Libera = false;
    e.Nivel = TTipoDialogo::tdInfo;
    if (!soDigitos.match(limpo).hasMatch()) {
        e.Texto = QStringLiteral("Use somente os números (0 a 9).");
        return;
    }
    const int n = int(limpo.size());
    if (n == 11 || (n == 14 && !soCPF)) {
        e.Libera = true;
        e.Nivel = TTipoDialogo::tdSucesso;
        e.Texto = n == 11 ? QStringLiteral("CPF completo.") : QStringLiteral("CNPJ completo.");
    } else if (n > 14 || (soCPF && n > 11)) {
        e.Texto = soCPF ? QStringLiteral("O CPF tem 11 números.") : QStringLiteral("São 11 números no CPF ou 14 no CNPJ.");
    } else if (n > 10) {
        e.Texto = QStringLiteral("Faltam %1 números para o CNPJ.").arg(14 - n);
    } else if (n > 0) {
        e.Texto = QStringLiteral("Faltam %1 números para o CPF.").arg(11 - n);
    } else {
        e.Texto = soCPF ? QStringLiteral("Digite os 11 números do CPF.") : QStringLiteral("Digite os números: 11 do CPF ou 14 do CNPJ.");
    }
}

void ValidarCodigoComponente(const QString& texto, TEstadoCampo& e) {
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,2}$"));
    const QString t = texto.trimmed();
    const int codigo = numero.match(t).hasMatch() ? t.toInt() : 0;
    e.Libera = false;
    e.Nivel = TTipoDialogo::tdInfo;
    if (codigo < 1 || codigo > 99) {
        e.Texto = QStringLiteral("Informe um código de 01 a 99.");
        return;
    }
    const QString dois = QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
    // The layout lists only these codes: any other is refused by the authority.
    if (TipoComponenteDoCodigo(dois) < 0) {
        e.Texto = QStringLiteral("O código %1 não está na tabela do MDF-e: use 01, 02, 03, 04 ou 99.").arg(dois);
        return;
    }
    e.Libera = true;
    e.Nivel = TTipoDialogo::tdSucesso;
    e.Texto = QStringLiteral("Componente %1.").arg(dois);
}

QStringList SepararChaves(const QString& texto) {
    QStringList r;
    for (const QString& pedaco : texto.split(QLatin1Char(','))) {
        QString limpo = LimparDocumento(pedaco);
        limpo.remove(QRegularExpression(QStringLiteral("\\s")));
        static const QRegularExpression chave(QStringLiteral("^[0-9]{44}$"));
        if (chave.match(limpo).hasMatch()) r << limpo;
    }
    return r;
}

void ValidarChaves(const QString& texto, TEstadoCampo& e) {
    const int n = int(SepararChaves(texto).size());
    e.Libera = n > 0;
    e.Nivel = n > 0 ? TTipoDialogo::tdSucesso : TTipoDialogo::tdInfo;
    e.Texto = n == 1 ? QStringLiteral("1 chave de 44 dígitos.")
              : n > 1 ? QStringLiteral("%1 chaves de 44 dígitos.").arg(n)
                      : QStringLiteral("Cole as chaves separadas por vírgula.");
}
