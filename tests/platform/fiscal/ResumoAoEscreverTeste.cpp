// A note's digest taken on a second thread while its text is written: the
// digest is the whole text's whichever thread comes to it and when, while the
// writer's buffer moves under it, and when the writer stalls half-way.
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ResumoAoEscrever.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {
// Waits for another thread's step; a machine that never schedules it fails
// the test instead of hanging it.
void Aguardar(const std::function<bool()>& passo) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!passo()) {
        if (std::chrono::steady_clock::now() > limite) throw std::runtime_error("o outro lado nunca chegou");
        std::this_thread::yield();
    }
}

const std::string kInicio = "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" Id=\"NFe1\" versao=\"4.00\">";

// A text written as the note's writer writes: a head before the signed
// content, the content in pieces, each piece final once published, the buffer
// doubled when full. A moved buffer's old bytes are overwritten before it is
// freed, so a reader still on them gets other bytes.
class TEscritor {
public:
    explicit TEscritor(TResumoAoEscrever& r) : m_r(r) { m_buffer.resize(4096); }
    void Cabeca() { Por("<?xml version=\"1.0\"?><NFe>"); }
    void Comecar() {
        m_de = m_tamanho;
        m_r.Comecar(m_buffer.data(), kInicio, m_de);
    }
    void Peca(int i) {
        Por("<det nItem=\"" + std::to_string(i) + "\"><prod>" + std::string(900 + i % 200, char('a' + i % 26)) +
            "</prod></det>");
        m_r.Escrito(m_tamanho);
        ++pecas;
    }
    void Terminar() {
        m_ate = m_tamanho;
        Por("</NFe>");
        m_r.Terminar(m_buffer.data(), m_ate);
    }
    std::string Esperado() const {
        TSha1 sha1;
        sha1.Somar(kInicio);
        sha1.Somar(std::string_view(m_buffer.data() + m_de, m_ate - m_de));
        return sha1.Base64().toStdString();
    }
    std::atomic<int> pecas{0};

private:
    void Por(const std::string& s) {
        if (m_tamanho + s.size() > m_buffer.size()) Crescer(m_tamanho + s.size());
        m_buffer.replace(m_tamanho, s.size(), s);
        m_tamanho += s.size();
    }
    void Crescer(size_t minimo) {
        m_r.Movendo();
        std::string novo(std::max(2 * m_buffer.size(), minimo), '\0');
        novo.replace(0, m_tamanho, m_buffer, 0, m_tamanho);
        std::fill(m_buffer.begin(), m_buffer.end(), '#');
        m_buffer.swap(novo);
        m_r.Movido(m_buffer.data());
    }
    TResumoAoEscrever& m_r;
    std::string m_buffer;
    size_t m_tamanho = 0, m_de = 0, m_ate = 0;
};
}  // namespace

// The thread beside comes before the text, half-way, after it ended, or never;
// or the writer stalls half-way until the thread beside gives up following
// it. Each time the digest is the text's, the buffer having moved several
// times meanwhile.
TEST(ResumoAoEscrever, OResumoEhODoTextoComoQuerQueOOutroLadoVenha) {
    enum class Lado { Antes, NoMeio, Depois, Nunca, EscritorPara };
    const std::pair<const char*, Lado> casos[] = {
        {"o lado chega antes do texto", Lado::Antes},      {"o lado chega no meio", Lado::NoMeio},
        {"o lado chega depois do fim", Lado::Depois},      {"o lado nunca vem", Lado::Nunca},
        {"o escritor para no meio", Lado::EscritorPara},
    };
    constexpr int kPecas = 300;   // about 300 KB: the buffer moves seven times
    for (const auto& [nome, lado] : casos)
        for (int volta = 0; volta < 30; ++volta) {
            SCOPED_TRACE(nome);
            TResumoAoEscrever r;
            TEscritor w(r);
            std::atomic<bool> acompanhando{false}, saiu{false};
            std::thread aoLado;
            const auto vir = [&] {
                aoLado = std::thread([&] {
                    acompanhando = true;
                    r.AcompanharAoLado();
                    saiu = true;
                });
            };
            if (lado == Lado::Antes || lado == Lado::EscritorPara) vir();
            if (lado == Lado::Antes) Aguardar([&] { return acompanhando.load(); });
            w.Cabeca();
            w.Comecar();
            for (int i = 1; i <= kPecas; ++i) {
                w.Peca(i);
                if (i == kPecas / 2 && lado == Lado::NoMeio) vir();
                if (i == kPecas / 2 && lado == Lado::EscritorPara) Aguardar([&] { return saiu.load(); });
            }
            w.Terminar();
            if (lado == Lado::Depois) {
                vir();
                Aguardar([&] { return saiu.load(); });
            }
            const QByteArray digest = r.DigestValue();
            if (aoLado.joinable()) aoLado.join();
            ASSERT_EQ(digest.toStdString(), w.Esperado()) << "volta " << volta;
        }
}

// A text given up half-way lets the thread beside go at once, without a
// digest, and never makes it wait for the stall limit.
TEST(ResumoAoEscrever, OTextoLargadoNoMeioSoltaOOutroLado) {
    TResumoAoEscrever r;
    TEscritor w(r);
    std::atomic<bool> saiu{false};
    std::thread aoLado([&] {
        r.AcompanharAoLado();
        saiu = true;
    });
    w.Cabeca();
    w.Comecar();
    for (int i = 1; i <= 20; ++i) w.Peca(i);
    r.Desistir();
    Aguardar([&] { return saiu.load(); });
    aoLado.join();
}
