#include "core/connection/RecuperacaoDados.h"

#include "core/connection/ConexaoPerdida.h"
#include "core/connection/ConfigConexao.h"
#include "core/connection/IdentidadeComputador.h"
#include "core/data/Dados.h"
#include "core/data/ExcecoesDados.h"
#include "core/log/Log.h"
#include "core/watch/SentinelaConexao.h"
#include "platform/base/Relogio.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

namespace {
const QString kBanco = QStringLiteral("Banco");

QString ClasseEMensagem(const std::exception& e) { return ClasseDaExcecao(e) + QStringLiteral(": ") + MensagemDaExcecao(e); }

bool NaThreadDaTela() {
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

QString EnderecoPublicado(const TParametrosConexao& p) {
    const QString servidor = p.Valor(QStringLiteral("Server")).trimmed();
    if (servidor.isEmpty()) return {};
    const QString textoPorta = p.Valor(QStringLiteral("Port")).trimmed();
    if (textoPorta.isEmpty()) return servidor + ':';
    bool ok = false;
    const int porta = textoPorta.toInt(&ok);
    return servidor + '/' + QString::number(ok ? porta : 3050) + ':';
}

// Published for the attachment guard (any thread may read it).
std::mutex g_trava;
QString g_enderecoPublicado;
}

// ---------------------------------------------------------------- constraint texts

namespace {
// ("LOGIN" = 'ANA') or ("EMPRESA", "SERIE" = 1, '2') from the engine's
// "Problematic key value is ..." line.
bool ChaveDoProblema(const QString& mensagem, QString& campos, QString& valores) {
    static const QRegularExpression re(QStringLiteral(R"re(Problematic key value is \((.*)\)\s*$)re"),
                                       QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(mensagem);
    if (!m.hasMatch()) return false;
    const QString par = m.captured(1);
    const int igual = par.indexOf(QStringLiteral(" = "));
    if (igual < 0) return false;
    campos = par.left(igual).remove(QLatin1Char('"')).trimmed();
    valores = par.mid(igual + 3).trimmed();
    return true;
}

QString Capturar(const QString& mensagem, const QString& padrao) {
    const QRegularExpressionMatch m = QRegularExpression(padrao).match(mensagem);
    return m.hasMatch() ? m.captured(1) : QString();
}
}

QString TextoDaRestricao(const EBancoDeDados& erro) {
    if (erro.Tipo() != TTipoErroBanco::Restricao) return {};
    const QString& msg = erro.Mensagem();
    QString campos, valores;
    const bool temChave = ChaveDoProblema(msg, campos, valores);
    if (erro.TemCodigo(CodigoFb::NoDup) || erro.TemCodigo(CodigoFb::UniqueKeyViolation)) {
        if (!temChave) return QStringLiteral("Já existe um cadastro com esses dados. Confira e informe outros.");
        return QStringLiteral("Já existe um cadastro com %1 %2. Informe outro valor em %1.").arg(campos, valores);
    }
    if (erro.TemCodigo(CodigoFb::ForeignKey)) {
        if (msg.contains(QLatin1String("references are present"))) {
            const QString tabela = Capturar(msg, QStringLiteral(R"re(on table "([^"]+)")re"));
            return QStringLiteral("Este registro está em uso%1 e não pode ser excluído nem ter a chave alterada.")
                .arg(tabela.isEmpty() ? QString() : QStringLiteral(" (em %1)").arg(tabela));
        }
        if (temChave)
            return QStringLiteral("O valor %1 informado em %2 não existe no cadastro de onde ele vem.").arg(valores, campos);
        return QStringLiteral("Um dos valores informados não existe no cadastro de onde ele vem.");
    }
    if (erro.TemCodigo(CodigoFb::NotValid)) {
        const QString coluna = Capturar(msg, QStringLiteral(R"re(validation error for column "[^"]*"\."([^"]+)")re"));
        if (coluna.isEmpty()) return QStringLiteral("Um dos valores informados não é aceito pelo cadastro.");
        if (msg.contains(QLatin1String("*** null ***"))) return QStringLiteral("Preencha o campo %1.").arg(coluna);
        return QStringLiteral("O valor informado em %1 não é aceito pelo cadastro.").arg(coluna);
    }
    if (erro.TemCodigo(CodigoFb::CheckConstraint)) {
        const QString tabela = Capturar(msg, QStringLiteral(R"re(on view or table "?([A-Za-z0-9_$]+))re"));
        return QStringLiteral("Um dos valores informados não é aceito pelas regras do cadastro%1.")
            .arg(tabela.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(tabela));
    }
    return {};
}

// ---------------------------------------------------------------- disk texts

namespace {
// The system's words the engine appends to its I/O error (ENOSPC, EDQUOT).
bool DiscoCheio(const QString& mensagem) {
    return mensagem.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive) ||
           mensagem.contains(QLatin1String("Disk quota exceeded"), Qt::CaseInsensitive);
}
}

QString TextoDoDisco(const EBancoDeDados& erro) {
    if (!erro.DeEntradaSaida()) return {};
    // A file that cannot be created or opened is the connection's own
    // diagnosis (no such database, no permission), not a disk that failed
    // under the data.
    if (erro.Codigos().contains(CodigoFb::IoCreateErr) || erro.Codigos().contains(CodigoFb::IoOpenErr)) return {};
    const QString guardado = QStringLiteral("o que estava sendo gravado agora não foi gravado, e o que já estava gravado "
                                            "(a venda em andamento inclusive) continua guardado.\r\n");
    if (DiscoCheio(erro.Mensagem()))
        return QStringLiteral("O disco do servidor do banco de dados está cheio: ") + guardado +
               QStringLiteral("Libere espaço no disco do servidor (ou chame o suporte) e faça de novo.");
    return QStringLiteral("O servidor do banco de dados não conseguiu ler ou gravar o arquivo do banco no disco: ") + guardado +
           QStringLiteral("Chame o suporte: o disco do servidor pode estar com defeito.");
}

// ---------------------------------------------------------------- recovery handler

void TRecuperacaoSemEspera::AoFalharTentativa(TConexao& conexao, const std::exception&, TAcaoRecuperacao& acao) {
    const int64_t agora = Relogio::Ticks();
    const bool novoEpisodio = !FRecuperando || agora - FChamadaEm >= 15001;
    FChamadaEm = agora;
    if (novoEpisodio) {
        FRecuperando = true;
        FTentativas = 0;
        FChamadas = 0;
        FSemEspera = acao == TAcaoRecuperacao::Padrao && conexao.ReconexaoAutomatica && m_semEspera && m_semEspera();
    }
    ++FChamadas;
    if (!FSemEspera) return;  // the connection's own rule decides
    if (FChamadas == 1 && acao == TAcaoRecuperacao::Padrao) {
        acao = TAcaoRecuperacao::Tentar;
        return;
    }
    if (acao == TAcaoRecuperacao::Padrao) acao = TAcaoRecuperacao::Tentar;
    ++FTentativas;
    if (FTentativas >= 3) acao = TAcaoRecuperacao::Falhar;
}

void TRecuperacaoSemEspera::AoRestaurar(TConexao&) { FRecuperando = false; }
void TRecuperacaoSemEspera::AoPerder(TConexao&) { FRecuperando = false; }

// ---------------------------------------------------------------- data module events

TRecuperacaoDados::TRecuperacaoDados(TDados& dados) : m_dados(dados) {}

namespace {
// The data module whose handler is the application's now.
const TRecuperacaoDados* g_tratadorInstalado = nullptr;
}

TRecuperacaoDados::~TRecuperacaoDados() {
    *m_vivo = false;
    if (m_instalado && g_tratadorInstalado == this) {
        TrocarTratadorDaAplicacao(std::move(m_tratadorAnterior));
        g_tratadorInstalado = nullptr;
    }
}

void TRecuperacaoDados::InstalarNaAplicacao() {
    // A handler left behind by a data module that is gone hands on to the error hook.
    m_tratadorAnterior = TrocarTratadorDaAplicacao([this, vivo = m_vivo](QObject* remetente, std::exception& e) {
        if (*vivo) AoFalharAplicacao(e);
        else if (TGanchoErro* gancho = GanchoErroAtual()) gancho->AoFalhar(remetente, e);
    });
    m_instalado = true;
    g_tratadorInstalado = this;
    FTratadorDoTema = [anterior = m_tratadorAnterior](const std::exception& e) {
        auto& x = const_cast<std::exception&>(e);
        if (anterior) anterior(nullptr, x);
        else if (TGanchoErro* gancho = GanchoErroAtual()) gancho->AoFalhar(nullptr, x);
    };
}

bool TRecuperacaoDados::NaCopia() const { return m_dados.NaCopia(); }

QString TRecuperacaoDados::TextoDaQueda() const {
    QString t = QStringLiteral("O sistema perdeu a conexão com o servidor: a rede ou o computador do servidor não está "
                               "respondendo.\r\n");
    if (m_dados.Ganchos.PapelDaCopia() == QLatin1String("C"))
        t += QStringLiteral("Este caixa pode vender pela cópia do ") + QStringLiteral("banco: F1 > Vender sem o servidor.");
    else
        t += QStringLiteral("Confira a rede (e a VPN, se houver) e ") + QStringLiteral("tente de novo.");
    return t;
}

QString TRecuperacaoDados::TextoConexaoFechada() const {
    if (NaCopia())
        return QStringLiteral("A cópia do banco deste computador parou de responder. Confira se o Sincronizador está "
                              "aberto (o ícone ao lado do relógio do Windows).");
    return TextoDaQueda();
}

QString TRecuperacaoDados::TextoAmigavel(const std::exception& e) const {
    if (const auto* s = dynamic_cast<const EServidorSemResposta*>(&e)) return s->Mensagem();
    if (const auto* b = dynamic_cast<const EBancoDeDados*>(&e)) {
        if (b->Tipo() == TTipoErroBanco::ServidorCaiu) return TextoConexaoFechada();
    }
    return {};
}

void TRecuperacaoDados::ConexaoBeforeConnect() {
    if (NaCopia() || !TSentinelaConexao::SemResposta()) return;
    const int64_t agora = Relogio::Ticks();
    if (m_recusaLogadaEm == 0 || agora - m_recusaLogadaEm > 30000) {
        m_recusaLogadaEm = agora;
        LogAviso(kBanco, QStringLiteral("conexao recusada sem tentar"),
                 QStringLiteral("o servidor nao responde na rede (sentinela): a conexao volta quando ele responder"));
    }
    throw EServidorSemResposta(TextoDaQueda());
}

void TRecuperacaoDados::ConexaoAfterConnect() {
    FQuedaConexao->AoConectar();
    m_dados.PrepararSessao(QStringLiteral("conexao"));
    ConverterSenhas();
    Publicar();
    m_dados.Conexao.Recuperacao = FRecuperacao;
}

void TRecuperacaoDados::ConverterSenhas() {
    if (!m_dados.Ganchos.ConverterSenhasDosUsuarios || m_dados.NaCopia()) return;
    try {
        m_dados.Ganchos.ConverterSenhasDosUsuarios(m_dados.Conexao);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Acesso"), QStringLiteral("conversao das senhas na conexao"), ClasseEMensagem(e));
    }
}

void TRecuperacaoDados::ConexaoLost() {
    m_publicada = false;
    FQuedaConexao->AoPerder();
}

void TRecuperacaoDados::ConexaoRestored() {
    m_dados.PrepararSessao(QStringLiteral("reconexao"));
    ++m_dados.FReconexoes;
    Publicar();
    if (m_dados.FBlocoAtomico > 0) {
        LogAviso(kBanco, QStringLiteral("conexao refeita no meio de uma gravacao atomica"),
                 QStringLiteral("o servidor desfez a transacao; o bloco volta inteiro ao GravarAtomico"));
        throw EConexaoRefeita();
    }
}

void TRecuperacaoDados::TrocarTexto(Excecao& e, const QString& amigavel) {
    if (amigavel.isEmpty() || amigavel == e.Mensagem()) return;
    const QString texto = e.Classe() + QStringLiteral(": ") + e.Mensagem();
    const int64_t agora = Relogio::Ticks();
    if (texto != FTextoDoBanco || agora - FTextoDoBancoEm >= 10000) {
        LogAviso(kBanco, QStringLiteral("texto do banco (o operador viu a frase em portugues)"), texto);
        FTextoDoBanco = texto;
        FTextoDoBancoEm = agora;
    }
    e.TrocarMensagem(amigavel);
}

void TRecuperacaoDados::ConexaoError(EBancoDeDados& erro) {
    try {
        QString amigavel;
        if (erro.Tipo() == TTipoErroBanco::ServidorCaiu) {
            amigavel = TextoConexaoFechada();
        } else if (erro.Mensagem().contains(QLatin1String("SYNC_SEM_SERVIDOR"))) {
            const bool consulta = m_dados.Ganchos.PapelDaCopia() == QLatin1String("Q");
            if (consulta && m_dados.Ganchos.SempreNaCopia())
                amigavel = QStringLiteral("Este computador trabalha pela cópia do banco, e isto só pode ser gravado pelo "
                                          "servidor.\r\nPara gravar, use Acesso > Abrir pelo servidor.");
            else if (consulta && NaCopia())
                amigavel = QStringLiteral("Sem o servidor, este computador só consulta: a alteração não pode ser gravada "
                                          "pela cópia do banco.\r\nFaça de novo quando o servidor voltar.");
            else
                amigavel = QStringLiteral("Sem o servidor, isto não pode ser gravado pela cópia do banco.\r\nFaça de novo "
                                          "quando o servidor voltar.");
        }
        if (amigavel.isEmpty()) amigavel = TextoDaRestricao(erro);
        if (amigavel.isEmpty()) amigavel = TextoDoDisco(erro);
        TrocarTexto(erro, amigavel);
    } catch (const std::exception& e) {
        LogErro(kBanco, QStringLiteral("frase do erro do banco"), ClasseEMensagem(e));
    }
}

void TRecuperacaoDados::AoFalharAplicacao(std::exception& e) {
    const QString amigavel = TextoAmigavel(e);
    if (auto* x = dynamic_cast<Excecao*>(&e)) TrocarTexto(*x, amigavel);
    const int64_t agora = Relogio::Ticks();
    if (!amigavel.isEmpty() && FQuedaAvisadaEm != 0 && agora - FQuedaAvisadaEm < 5000) {
        LogInfo(QStringLiteral("Sistema"), QStringLiteral("aviso da queda repetido, nao mostrado"), ClasseDaExcecao(e));
        if (AoAvisarQueda) AoAvisarQueda();
        return;
    }
    if (FTratadorDoTema) FTratadorDoTema(e);
    if (amigavel.isEmpty()) return;
    FQuedaAvisadaEm = Relogio::Ticks();
    try {
        if (AoAvisarQueda) AoAvisarQueda();
    } catch (const std::exception& x) {
        LogErro(kBanco, QStringLiteral("aviso da queda ao programa"), ClasseEMensagem(x));
    }
}

void TRecuperacaoDados::Publicar() {
    try {
        const QString endereco = NaCopia() ? QString() : EnderecoPublicado(m_dados.Conexao.Params);
        {
            std::lock_guard<std::mutex> t(g_trava);
            g_enderecoPublicado = endereco;
        }
        m_publicada = m_dados.Conexao.Conectado();
    } catch (const std::exception& e) {
        LogAviso(kBanco, QStringLiteral("publicar a conexao para o vigia da tela"), ClasseEMensagem(e));
    }
}

void TRecuperacaoDados::GuardarAnexo(const TConexao& conexao) const {
    if (NaCopia() || !NaThreadDaTela() || !TSentinelaConexao::SemResposta()) return;
    QString publicado;
    {
        std::lock_guard<std::mutex> t(g_trava);
        publicado = g_enderecoPublicado;
    }
    if (!publicado.isEmpty() && conexao.Params.EnderecoDeConexao().startsWith(publicado, Qt::CaseInsensitive))
        throw EBancoDeDados(QStringLiteral("servidor (sem resposta na rede)"), {CodigoFb::NetworkError});
}

bool TRecuperacaoDados::SoltarConexao() {
    if (NaCopia() || !m_publicada) return false;
    m_dados.Conexao.CancelarOperacao(true);
    return true;
}

// ---------------------------------------------------------------- installation

void InstalarRecuperacaoESentinela(TDados& d) {
    TDados* dados = &d;
    d.Ganchos.CriarRecuperacao = [](TDados& dm) {
        auto r = std::make_shared<TRecuperacaoDados>(dm);
        r->InstalarNaAplicacao();
        TRegistroQueda registrar = [](uint8_t nivel, const QString& evento, const QString& texto) {
            if (nivel == 1) LogAviso(kBanco, evento, texto);
            else if (nivel == 2) LogErro(kBanco, evento, texto);
            else LogInfo(kBanco, evento, texto);
        };
        r->FRecuperacao = std::make_shared<TRecuperacaoSemEspera>(
            [&dm] { return !dm.NaCopia() && TSentinelaConexao::SemResposta(); });
        r->FQuedaConexao = std::make_shared<TConexaoPerdida>(
            dm.Conexao, std::vector<TTransacao*>{&dm.Transacao, &dm.TransacaoLeitura}, registrar);
        r->FQuedaConexao->AntesDeVoltar = [&dm] {
            if (dm.NaCopia()) return;
            if (AtualizarCredenciaisDaConexao(&dm.Conexao.Params)) {
                const TParametrosConexao& p = dm.Conexao.Params;
                LogInfo(kBanco, QStringLiteral("conexao da loja"),
                        QStringLiteral("a volta entra com a conexao que vale agora: ") + p.Valor(QStringLiteral("Server")) +
                            '/' + p.Valor(QStringLiteral("Port")) + ':' + p.Valor(QStringLiteral("Database")));
            }
        };
        dm.Recuperacao = r;
        TRecuperacaoDados* rp = r.get();
        dm.Conexao.ReconexaoAutomatica = true;
        dm.Conexao.ConectarAoUsar = true;  // a screen that touches the database connects it again
        dm.Conexao.Recuperacao = r->FRecuperacao;
        dm.Conexao.Eventos.AntesDeConectar = [rp](TConexao&) { rp->ConexaoBeforeConnect(); };
        dm.Conexao.Eventos.DepoisDeConectar = [rp](TConexao&) { rp->ConexaoAfterConnect(); };
        dm.Conexao.Eventos.AoPerder = [rp](TConexao&) { rp->ConexaoLost(); };
        dm.Conexao.Eventos.AoRestaurar = [rp](TConexao&) { rp->ConexaoRestored(); };
        dm.Conexao.Eventos.AoErro = [rp](TConexao&, EBancoDeDados& e) { rp->ConexaoError(e); };
        // A connection made on the user-interface thread to the server the
        // watch knows to be silent fails at once instead of waiting.
        std::weak_ptr<TRecuperacaoDados> fraco = r;
        TConexao::GuardaDeAnexo = [fraco](const TConexao& c) {
            if (auto rec = fraco.lock()) rec->GuardarAnexo(c);
        };
    };
    d.Ganchos.BaterNaPorta = [](const QString& host, int porta, int limiteMs) {
        switch (TSentinelaConexao::BaterNaPorta(host, porta, limiteMs)) {
        case TMotivoQueda::mqSemResposta:
            TSentinelaConexao::MarcarSilencio();
            return TResultadoBatida::SemResposta;
        case TMotivoQueda::mqRecusada: return TResultadoBatida::Recusou;
        default: return TResultadoBatida::Respondeu;
        }
    };
    d.Ganchos.DefinirSoltarConexao = [](TDados& dm) {
        std::weak_ptr<TRecuperacaoDados> fraco = dm.Recuperacao;
        TSentinelaConexao::DefinirSoltarConexao([fraco] {
            auto r = fraco.lock();
            return r && r->SoltarConexao();
        });
    };
    d.Ganchos.IniciarSentinela = [](TDados& dm, const QString& parametros, const QString& terminal, const QString& exe,
                                    const QString& versao, const QString& ip) {
        TSentinelaConexao::Iniciar(parametros, terminal, exe, versao, ip, !dm.NaCopia());
    };
    d.Ganchos.CarregarIdentidadeComputador = [] { CarregarIdentidadeComputador(); };
    d.Ganchos.IdDoNoDesteComputador = [] { return IdDoNoDesteComputador(); };
    (void)dados;
}
