/*
 * Runs the intro's captions as coroutines that show a growing prefix of the text, one step per
 * delay. The first caption's sequence starts the second's on the same object, and the second's
 * ends by loading scene 1. The third runs apart from that chain, through StartEntry.
 */
#include "intro/type_writer.h"

#include "intro/intro_cop.h"
#include "platform/engine.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace intro {

void TypeWriterBase::ShowTyped(size_t count) {
  currentText = fullText.substr(0, count);
  if (objective_txt) objective_txt->text = currentText;
}

void TypeWriter::Start() {
  StartCoroutine(ShowText());
}

platform::Sequence TypeWriter::ShowText() {
  co_await platform::WaitForSeconds(2);
  // For the text "Go " the steps show nothing, then "G", then "Go".
  for (size_t i = 0; i < fullText.size(); ++i) {
    ShowTyped(i);
    co_await platform::WaitForSeconds(delay);
  }
  co_await platform::WaitForSeconds(2);
  if (NextText) NextText->SetActive(true);
  // The second caption lives on the same object as the first.
  if (auto* second = gameObject()->GetComponent<SecondTypeWriter>())
    second->StartCoroutine(second->ShowText());
  if (FirstText) FirstText->SetActive(false);
}

void SecondTypeWriter::LetsGo() {
  StartCoroutine(ShowText());
}

platform::Sequence SecondTypeWriter::ShowText() {
  for (size_t i = 0; i < fullText.size(); ++i) {
    ShowTyped(i);
    co_await platform::WaitForSeconds(delay);
  }
  co_await platform::WaitForSeconds(1);
  if (_IntroCop) _IntroCop->letsgo = true;
  co_await platform::WaitForSeconds(3);
  // A FadeIn on the panel at its default 1.5 seconds finishes within the two-second wait before
  // the scene changes.
  if (FadePanel) FadePanel->SetActive(true);
  co_await platform::WaitForSeconds(2);
  engine().scenes().LoadScene(1);
}

void ThirdTypeWriter::StartEntry() {
  if (Text) Text->SetActive(true);
  StartCoroutine(ShowText());
}

platform::Sequence ThirdTypeWriter::ShowText() {
  for (size_t i = 0; i < fullText.size(); ++i) {
    ShowTyped(i);
    co_await platform::WaitForSeconds(delay);
  }
  co_await platform::WaitForSeconds(4);
  if (Text) Text->SetActive(false);
}

}  // namespace intro
